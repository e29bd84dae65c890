#pragma once
// The USB/IP protocol as vhci_hcd speaks it over the socket it was given (the kernel's
// Documentation/usb/usbip_protocol.rst): 48-byte headers, big-endian, followed by the
// transfer's data. vhci_hcd sends URBs (CMD_SUBMIT) and unlinks (CMD_UNLINK); the device
// side answers each with RET_SUBMIT or RET_UNLINK. And the virtual keyboard's USB
// descriptors: one configuration with two HID interfaces, each with an interrupt IN and
// an interrupt OUT endpoint of 64 bytes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace r36 {

inline constexpr std::size_t USBIP_HEADER_SIZE = 48;
inline constexpr std::uint32_t USBIP_CMD_SUBMIT = 1;
inline constexpr std::uint32_t USBIP_CMD_UNLINK = 2;
inline constexpr std::uint32_t USBIP_RET_SUBMIT = 3;
inline constexpr std::uint32_t USBIP_RET_UNLINK = 4;
inline constexpr std::uint32_t USBIP_DIR_IN = 1;

// One request of vhci_hcd, its data included for OUT transfers.
struct UsbipCommand {
  std::uint32_t Command = 0;
  std::uint32_t Seqnum = 0;
  std::uint32_t Direction = 0;
  std::uint32_t Endpoint = 0;
  std::int32_t Length = 0;  // transfer_buffer_length
  std::array<std::uint8_t, 8> Setup{};
  std::uint32_t UnlinkSeqnum = 0;
  std::vector<std::uint8_t> Data;
};

// Takes one whole command off the front of `stream`; nullopt while it is incomplete, and
// `error` set when the stream cannot be a USB/IP command stream.
std::optional<UsbipCommand> TakeUsbipCommand(std::vector<std::uint8_t>& stream, std::string& error);

// RET_SUBMIT with `status` (0 or a negative errno) and, for IN transfers, the data.
std::vector<std::uint8_t> UsbipReturnSubmit(std::uint32_t seqnum, std::int32_t status,
                                            std::span<const std::uint8_t> data, std::int32_t actualLength);
std::vector<std::uint8_t> UsbipReturnUnlink(std::uint32_t seqnum, std::int32_t status);

// A control transfer's setup packet.
struct UsbSetup {
  std::uint8_t RequestType = 0;
  std::uint8_t Request = 0;
  std::uint16_t Value = 0;
  std::uint16_t Index = 0;
  std::uint16_t Length = 0;
};
UsbSetup ParseSetup(const std::array<std::uint8_t, 8>& setup);

// The keyboard's descriptors; `version` is bcdDevice, its firmware version.
std::vector<std::uint8_t> UsbDeviceDescriptor(std::uint16_t vendor, std::uint16_t product, std::uint16_t version);
std::vector<std::uint8_t> UsbConfigurationDescriptor(std::span<const std::size_t> reportDescriptorSizes);
std::vector<std::uint8_t> UsbHidDescriptor(std::size_t reportDescriptorSize);
// String 0 is the language list; 1 the manufacturer, 2 the product, 3 the serial number.
std::optional<std::vector<std::uint8_t>> UsbStringDescriptor(std::uint8_t index);

}  // namespace r36
