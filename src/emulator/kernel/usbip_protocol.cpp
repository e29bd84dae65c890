/*
 * Encodes and decodes the USB/IP wire format and builds the keyboard's USB descriptors.
 * TakeUsbipCommand turns the front of a receive buffer into one UsbipCommand, consuming bytes only
 * once the header and any OUT data are all present; UsbipReturnSubmit and UsbipReturnUnlink build
 * the matching replies. USB/IP header fields are big-endian 32-bit words, while descriptors and
 * the setup packet use little-endian 16-bit fields, hence the two kinds of helpers.
 */
#include "emulator/kernel/usbip_protocol.h"

#include <algorithm>

namespace r36 {

namespace {

// Largest transfer_buffer_length accepted, 64 KiB; a larger CMD_SUBMIT sets an error, which ends
// the stream.
constexpr std::size_t MAX_TRANSFER = 64 * 1024;
constexpr std::uint8_t DESCRIPTOR_DEVICE = 1;
constexpr std::uint8_t DESCRIPTOR_CONFIGURATION = 2;
constexpr std::uint8_t DESCRIPTOR_STRING = 3;
constexpr std::uint8_t DESCRIPTOR_INTERFACE = 4;
constexpr std::uint8_t DESCRIPTOR_ENDPOINT = 5;
constexpr std::uint8_t DESCRIPTOR_HID = 0x21;
constexpr std::uint8_t DESCRIPTOR_REPORT = 0x22;
constexpr std::uint8_t ENDPOINT_SIZE = 64;

std::uint32_t GetBe32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

void PutBe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 24);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 16);
  bytes[at + 2] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 3] = static_cast<std::uint8_t>(value);
}

void PutLe16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::optional<UsbipCommand> TakeUsbipCommand(std::vector<std::uint8_t>& stream, std::string& error) {
  // Until 48 bytes are in, nothing is parsed and error stays empty, meaning wait for more.
  if (stream.size() < USBIP_HEADER_SIZE) return std::nullopt;
  UsbipCommand command;
  command.Command = GetBe32(stream, 0);
  command.Seqnum = GetBe32(stream, 4);
  // Offsets of the common header: command at 0, seqnum at 4, devid at 8 (not read), direction at
  // 12, endpoint at 16.
  command.Direction = GetBe32(stream, 12);
  command.Endpoint = GetBe32(stream, 16);
  std::size_t dataSize = 0;
  if (command.Command == USBIP_CMD_SUBMIT) {
    command.Length = static_cast<std::int32_t>(GetBe32(stream, 24));
    const auto packets = static_cast<std::int32_t>(GetBe32(stream, 32));
    // The setup packet is copied for every submit; only endpoint 0 uses it.
    std::copy_n(stream.begin() + 40, 8, command.Setup.begin());
    // Isochronous submits are refused, since packet descriptors after the data are not parsed, and
    // so are negative or oversized lengths.
    if (command.Length < 0 || static_cast<std::size_t>(command.Length) > MAX_TRANSFER || packets > 0) {
      error = "CMD_SUBMIT with " + std::to_string(command.Length) + " bytes and " + std::to_string(packets) +
              " isochronous packets";
      return std::nullopt;
    }
    // Only OUT submits carry data after the header; an IN submit's Length is the buffer size to
    // fill later.
    if (command.Direction != USBIP_DIR_IN) dataSize = static_cast<std::size_t>(command.Length);
  } else if (command.Command == USBIP_CMD_UNLINK) {
    command.UnlinkSeqnum = GetBe32(stream, 20);
  } else {
    error = "unknown USB/IP command " + std::to_string(command.Command);
    return std::nullopt;
  }
  // An OUT submit whose data has not fully arrived stays in stream and is parsed again from its
  // start on the next call.
  if (stream.size() < USBIP_HEADER_SIZE + dataSize) return std::nullopt;
  const auto dataStart = stream.begin() + static_cast<std::ptrdiff_t>(USBIP_HEADER_SIZE);
  command.Data.assign(dataStart, dataStart + static_cast<std::ptrdiff_t>(dataSize));
  // Header and data are removed together, so the next call starts on the next command.
  stream.erase(stream.begin(), dataStart + static_cast<std::ptrdiff_t>(dataSize));
  return command;
}

std::vector<std::uint8_t> UsbipReturnSubmit(std::uint32_t seqnum, std::int32_t status,
                                            std::span<const std::uint8_t> data, std::int32_t actualLength) {
  // The header starts zero-filled: only command, seqnum, status and actual_length are set, and IN
  // data follows the 48 bytes.
  std::vector<std::uint8_t> pdu(USBIP_HEADER_SIZE + data.size());
  PutBe32(pdu, 0, USBIP_RET_SUBMIT);
  PutBe32(pdu, 4, seqnum);
  // A negative status is stored as its two's-complement word: -EPIPE, -32, becomes 0xFFFFFFE0.
  PutBe32(pdu, 20, static_cast<std::uint32_t>(status));
  PutBe32(pdu, 24, static_cast<std::uint32_t>(actualLength));
  std::copy(data.begin(), data.end(), pdu.begin() + static_cast<std::ptrdiff_t>(USBIP_HEADER_SIZE));
  return pdu;
}

std::vector<std::uint8_t> UsbipReturnUnlink(std::uint32_t seqnum, std::int32_t status) {
  std::vector<std::uint8_t> pdu(USBIP_HEADER_SIZE);
  PutBe32(pdu, 0, USBIP_RET_UNLINK);
  PutBe32(pdu, 4, seqnum);
  PutBe32(pdu, 20, static_cast<std::uint32_t>(status));
  return pdu;
}

UsbSetup ParseSetup(const std::array<std::uint8_t, 8>& setup) {
  // Multi-byte fields are little-endian: bytes 80 06 00 22 00 00 40 00 give RequestType 0x80,
  // Request 6, Value 0x2200, Index 0 and Length 64.
  return UsbSetup{setup[0], setup[1], static_cast<std::uint16_t>(setup[2] | setup[3] << 8),
                  static_cast<std::uint16_t>(setup[4] | setup[5] << 8),
                  static_cast<std::uint16_t>(setup[6] | setup[7] << 8)};
}

std::vector<std::uint8_t> UsbDeviceDescriptor(std::uint16_t vendor, std::uint16_t product, std::uint16_t version) {
  // 18 bytes: length, type, bcdUSB 2.00, class, subclass and protocol 0 (defined per interface),
  // EP0 packet size, then ids, bcdDevice, string indexes and the configuration count.
  std::vector<std::uint8_t> d = {18, DESCRIPTOR_DEVICE};
  PutLe16(d, 0x0200);                                    // bcdUSB
  d.insert(d.end(), {0x00, 0x00, 0x00, ENDPOINT_SIZE});  // class in the interfaces; EP0 size
  PutLe16(d, vendor);
  PutLe16(d, product);
  PutLe16(d, version);
  d.insert(d.end(), {1, 2, 3, 1});  // manufacturer, product, serial strings; one configuration
  return d;
}

std::vector<std::uint8_t> UsbConfigurationDescriptor(std::span<const std::size_t> reportDescriptorSizes) {
  std::vector<std::uint8_t> d = {
      9, DESCRIPTOR_CONFIGURATION, 0, 0, static_cast<std::uint8_t>(reportDescriptorSizes.size()), 1, 0, 0x80,
      50};  // configuration 1, bus-powered, 100 mA
  // Interface i gets its interface descriptor, its HID descriptor and endpoint i+1 as interrupt IN
  // (0x80 | (i+1)) and interrupt OUT, 64 bytes each, polled every frame.
  for (std::size_t i = 0; i < reportDescriptorSizes.size(); ++i) {
    const auto number = static_cast<std::uint8_t>(i);
    d.insert(d.end(), {9, DESCRIPTOR_INTERFACE, number, 0, 2, 0x03, 0x00, 0x00, 0});  // HID, no boot protocol
    const auto hid = UsbHidDescriptor(reportDescriptorSizes[i]);
    d.insert(d.end(), hid.begin(), hid.end());
    const auto endpoint = static_cast<std::uint8_t>(number + 1);
    d.insert(d.end(), {7, DESCRIPTOR_ENDPOINT, static_cast<std::uint8_t>(0x80 | endpoint), 0x03, ENDPOINT_SIZE, 0, 1});
    d.insert(d.end(), {7, DESCRIPTOR_ENDPOINT, endpoint, 0x03, ENDPOINT_SIZE, 0, 1});
  }
  // wTotalLength is patched in once the size is known; two interfaces give 9 + 2 × (9 + 9 + 7 + 7)
  // = 73 bytes.
  d[2] = static_cast<std::uint8_t>(d.size());
  d[3] = static_cast<std::uint8_t>(d.size() >> 8);
  return d;
}

std::vector<std::uint8_t> UsbHidDescriptor(std::size_t reportDescriptorSize) {
  std::vector<std::uint8_t> d = {9, DESCRIPTOR_HID,   0x11, 0x01, 0,
                                 1, DESCRIPTOR_REPORT};  // HID 1.11, one report descriptor
  // wDescriptorLength of the single report descriptor, little-endian.
  PutLe16(d, static_cast<std::uint16_t>(reportDescriptorSize));
  return d;
}

std::optional<std::vector<std::uint8_t>> UsbStringDescriptor(std::uint8_t index) {
  if (index == 0) return std::vector<std::uint8_t>{4, DESCRIPTOR_STRING, 0x09, 0x04};  // US English
  static const std::array<std::string, 3> TEXTS = {"Virtual", "R36 Plus", "R36V00001"};
  // Indexes 1 to 3 map to TEXTS[0] to TEXTS[2]; any higher index has no string, and the control
  // request stalls.
  if (index > TEXTS.size()) return std::nullopt;
  const std::string& text = TEXTS[index - 1];
  std::vector<std::uint8_t> d = {static_cast<std::uint8_t>(2 + 2 * text.size()), DESCRIPTOR_STRING};
  // Each ASCII character becomes one UTF-16LE unit, so a 7-character text makes a 16-byte
  // descriptor.
  for (const char c : text) PutLe16(d, static_cast<std::uint8_t>(c));
  return d;
}

}  // namespace r36
