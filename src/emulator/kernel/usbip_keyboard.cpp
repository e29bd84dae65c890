/*
 * Plays the whole USB keyboard on a vhci_hcd port. Plug finds a free port and hands the kernel one
 * end of a socket pair through sysfs, and OnReadable reassembles the socket's byte stream into
 * USB/IP commands. Handle sends endpoint 0 to Control, which answers at once, interrupt OUT to
 * InterruptOut, and queues interrupt IN transfers in inTransfers_. Reports from the keyboard queue
 * in reports_, and Deliver pairs the two queues per interface in arrival order. Every answer
 * leaves through Reply; Unplug detaches the port and empties all three buffers.
 */
#include "emulator/kernel/usbip_keyboard.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "device/usb_ids.h"

namespace r36 {

namespace {

// Speed value written to the attach file: full speed in the kernel's USB speed numbering.
constexpr int USB_SPEED_FULL = 2;
// Reports the keyboard sent while no IN transfer waited; older ones are dropped, as the
// endpoint's buffer would be overwritten.
constexpr std::size_t MAX_WAITING_REPORTS = 16;

// Standard and HID class requests.
constexpr std::uint8_t GET_STATUS = 0;
constexpr std::uint8_t GET_DESCRIPTOR = 6;
constexpr std::uint8_t GET_CONFIGURATION = 8;
constexpr std::uint8_t HID_GET_REPORT = 1;
constexpr std::uint8_t HID_SET_REPORT = 9;
// Report types as they appear in the high byte of wValue in SET_REPORT and GET_REPORT.
constexpr std::uint8_t HID_REPORT_OUTPUT = 2;
constexpr std::uint8_t HID_REPORT_FEATURE = 3;

// A free high-speed port of vhci_hcd.0: its status file lists "hs  0000 004 ..." for each
// port, 004 meaning no device.
int FreePort(std::string& error) {
  std::ifstream status(std::string(VHCI_SYSFS) + "/status");
  if (!status) {
    error = std::string(VHCI_SYSFS) + "/status cannot be read (is vhci-hcd loaded?)";
    return -1;
  }
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string hub;
    int port = -1;
    int state = -1;
    // The column header and lines of other hubs, such as "ss" ports, fail this test and are
    // skipped; the first free high-speed port is taken.
    if (fields >> hub >> port >> state && hub == "hs" && state == 4) return port;
  }
  error = "no free port on vhci_hcd.0";
  return -1;
}

bool WriteSysfs(const std::string& file, const std::string& text, std::string& error) {
  const int fd = ::open((std::string(VHCI_SYSFS) + "/" + file).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = file + ": " + std::strerror(errno);
    return false;
  }
  // A short write counts as a failure.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (!written) error = file + ": " + std::strerror(errno);
  ::close(fd);
  return written;
}

// Truncates to at most length bytes and never pads; fits a reply into the host's buffer.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t length) {
  if (bytes.size() > length) bytes.resize(length);
  return bytes;
}

}  // namespace

bool UsbipKeyboard::Plug(std::uint16_t version, std::string& error) {
  // Unplug first, so a second Plug detaches the old port and drops its queued transfers before
  // attaching again.
  Unplug();
  port_ = FreePort(error);
  if (port_ < 0) return false;
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    error = std::string("socketpair: ") + std::strerror(errno);
    return false;
  }
  version_ = version;
  socket_ = pair[0];
  // Port, the socket's fd in this process, the device id the requests will carry, speed.
  const std::string attach = std::to_string(port_) + " " + std::to_string(pair[1]) + " " +
                             std::to_string((1u << 16) | 2u) + " " + std::to_string(USB_SPEED_FULL);
  // With port 3 and the kernel's end on fd 7 this writes "3 7 65538 2": 65538 is (1 << 16) | 2,
  // bus 1 and device 2 in USB/IP's devid layout.
  const bool attached = WriteSysfs("attach", attach, error);
  // The kernel holds its own reference to its end now.
  ::close(pair[1]);
  if (!attached) {
    ::close(socket_);
    socket_ = -1;
    return false;
  }
  return true;
}

void UsbipKeyboard::Unplug() {
  if (socket_ < 0) return;
  std::string ignored;
  // Detach errors are ignored so that Unplug always releases the socket and the queues.
  WriteSysfs("detach", std::to_string(port_), ignored);
  ::close(socket_);
  socket_ = -1;
  // Partial commands, waiting IN transfers and queued reports belong to the old attachment and
  // must not be answered on a new one.
  stream_.clear();
  inTransfers_.clear();
  reports_.clear();
}

std::vector<int> UsbipKeyboard::Fds() const {
  if (socket_ < 0) return {};
  return {socket_};
}

void UsbipKeyboard::OnReadable(int fd) {
  if (fd != socket_) return;
  std::array<std::uint8_t, 4096> buffer;
  // Nonblocking read of whatever has arrived; a command may span several reads, so bytes
  // accumulate in stream_.
  const ssize_t n = ::recv(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    // The kernel closed its end: the port was detached.
    Unplug();
    return;
  }
  // EAGAIN or EINTR: nothing to read now; the next wake tries again.
  if (n < 0) return;
  stream_.insert(stream_.end(), buffer.begin(), buffer.begin() + n);
  std::string error;
  // Stops once the keyboard is leaving the bus, leaving unread commands in stream_, and once a
  // handled command has unplugged the socket.
  while (socket_ >= 0 && !keyboard_.RemovalPending()) {
    const auto command = TakeUsbipCommand(stream_, error);
    if (!command) break;
    Handle(*command);
  }
  // A malformed stream cannot be resynchronised, so the port is detached.
  if (!error.empty()) {
    std::printf("error: %s\n", error.c_str());
    std::fflush(stdout);
    Unplug();
  }
}

void UsbipKeyboard::Handle(const UsbipCommand& command) {
  if (command.Command == USBIP_CMD_UNLINK) {
    // A waiting IN transfer is given back unfinished; anything else has completed already.
    std::int32_t status = 0;
    // Searches every interface's queue; a transfer found there gets -ECONNRESET, while an unlink
    // of a seqnum already answered gets status 0.
    for (auto& [interface, waiting] : inTransfers_) {
      const auto found = std::find_if(waiting.begin(), waiting.end(),
                                      [&](const Pending& p) { return p.Seqnum == command.UnlinkSeqnum; });
      if (found == waiting.end()) continue;
      waiting.erase(found);
      status = -ECONNRESET;
    }
    Reply(UsbipReturnUnlink(command.Seqnum, status));
    return;
  }
  if (command.Endpoint == 0) {
    Control(command);
    return;
  }
  // Endpoint n serves interface n − 1, as UsbConfigurationDescriptor numbers them: endpoint 1 is
  // the first interface, 2 the second; any other endpoint stalls.
  const std::uint32_t number = command.Endpoint - 1;
  if (number >= KERNEL_INTERFACES.size()) {
    Reply(UsbipReturnSubmit(command.Seqnum, -EPIPE, {}, 0));
    return;
  }
  const KernelInterface interface = KERNEL_INTERFACES[number];
  if (command.Direction == USBIP_DIR_IN) {
    // The IN transfer waits with its seqnum and buffer size; Deliver completes it at once if a
    // report is already queued.
    inTransfers_[interface].push_back({command.Seqnum, command.Length});
    Deliver(interface);
  } else {
    InterruptOut(interface, command);
  }
}

void UsbipKeyboard::InterruptOut(KernelInterface interface, const UsbipCommand& command) {
  const auto replies = keyboard_.Output(interface, command.Data);
  // A command that makes the keyboard leave the bus is not acknowledged: the device is gone.
  if (keyboard_.RemovalPending()) return;
  // The OUT transfer completes with its whole length before the reports it caused reach waiting IN
  // transfers.
  Reply(UsbipReturnSubmit(command.Seqnum, 0, {}, static_cast<std::int32_t>(command.Data.size())));
  for (const KernelInput& input : replies) Send(input);
}

void UsbipKeyboard::Control(const UsbipCommand& command) {
  const UsbSetup setup = ParseSetup(command.Setup);
  std::optional<std::vector<std::uint8_t>> in;  // data of an IN request
  bool ok = false;                              // an OUT request that was taken
  // The interface is the low byte of wIndex; an unknown one falls back to KEYBOARD only so that
  // interface has a value, and each use checks knownInterface.
  const std::size_t interfaceIndex = setup.Index & 0xFF;
  const bool knownInterface = interfaceIndex < KERNEL_INTERFACES.size();
  const KernelInterface interface = knownInterface ? KERNEL_INTERFACES[interfaceIndex] : KernelInterface::KEYBOARD;
  // wValue holds the descriptor type or report type in its high byte and the index or report ID in
  // its low byte; 0x2200, for example, gives type 0x22, the report descriptor, with index 0.
  const std::uint8_t descriptorType = static_cast<std::uint8_t>(setup.Value >> 8);
  const std::uint8_t low = static_cast<std::uint8_t>(setup.Value);
  switch (setup.RequestType) {
    case 0x80:  // standard, device to host, device
      if (setup.Request == GET_DESCRIPTOR && descriptorType == 1)
        in = UsbDeviceDescriptor(keyboard_.Vendor(), keyboard_.Product(), version_);
      // The configuration descriptor is built from both report descriptor sizes, so its HID
      // descriptors announce the lengths that 0x81 requests later return.
      if (setup.Request == GET_DESCRIPTOR && descriptorType == 2) {
        const std::array<std::size_t, 2> sizes = {KernelKeyboard::Descriptor(KernelInterface::KEYBOARD).size(),
                                                  KernelKeyboard::Descriptor(KernelInterface::BOOTLOADER).size()};
        in = UsbConfigurationDescriptor(sizes);
      }
      if (setup.Request == GET_DESCRIPTOR && descriptorType == 3) in = UsbStringDescriptor(low);
      // GET_STATUS answers two zero bytes: not self-powered, no remote wakeup.
      if (setup.Request == GET_STATUS) in = std::vector<std::uint8_t>{0, 0};
      if (setup.Request == GET_CONFIGURATION) in = std::vector<std::uint8_t>{1};
      break;
    case 0x81:  // standard, device to host, interface: the HID class descriptors
      if (setup.Request == GET_DESCRIPTOR && knownInterface && descriptorType == 0x22) {
        const auto descriptor = KernelKeyboard::Descriptor(interface);
        in = std::vector<std::uint8_t>(descriptor.begin(), descriptor.end());
      }
      if (setup.Request == GET_DESCRIPTOR && knownInterface && descriptorType == 0x21)
        in = UsbHidDescriptor(KernelKeyboard::Descriptor(interface).size());
      break;
    // These OUT requests carry no data and are accepted without changing anything.
    case 0x00:  // SET_ADDRESS (taken by vhci_hcd itself), SET_CONFIGURATION, features
    case 0x01:  // SET_INTERFACE
    case 0x02:  // endpoint features (CLEAR_FEATURE halt)
      ok = true;
      break;
    case 0x21:  // HID class, host to device: SET_IDLE, SET_PROTOCOL, SET_REPORT
      if (setup.Request == HID_SET_REPORT) {
        // A feature SET_REPORT is acknowledged only if the keyboard takes it; otherwise ok stays
        // false and the request stalls.
        if (descriptorType == HID_REPORT_FEATURE) ok = knownInterface && keyboard_.SetFeature(interface, command.Data);
        if (descriptorType == HID_REPORT_OUTPUT && knownInterface) {
          const auto replies = keyboard_.Output(interface, command.Data);
          // Output reports on endpoint 0 keep InterruptOut's order: no answer while the keyboard
          // is leaving, else acknowledge first and then send the resulting reports.
          if (keyboard_.RemovalPending()) return;
          Reply(UsbipReturnSubmit(command.Seqnum, 0, {}, static_cast<std::int32_t>(command.Data.size())));
          for (const KernelInput& input : replies) Send(input);
          return;
        }
      } else {
        // SET_IDLE and SET_PROTOCOL are accepted and ignored.
        ok = true;
      }
      break;
    case 0xA1:  // HID class, device to host: GET_REPORT
      if (setup.Request == HID_GET_REPORT && descriptorType == HID_REPORT_FEATURE && knownInterface)
        in = keyboard_.GetFeature(interface, low, setup.Length);
      break;
    default:
      break;
  }
  if (in) {
    // IN data is cut to the smaller of wLength and the URB's buffer: an 18-byte device descriptor
    // requested with wLength 8 returns its first 8 bytes.
    const auto data = Cut(*in, std::min<std::size_t>(setup.Length, static_cast<std::size_t>(command.Length)));
    Reply(UsbipReturnSubmit(command.Seqnum, 0, data, static_cast<std::int32_t>(data.size())));
  } else if (ok) {
    // An accepted OUT request reports its data length as transferred: 0 for requests without data,
    // the report size for SET_REPORT.
    Reply(UsbipReturnSubmit(command.Seqnum, 0, {}, static_cast<std::int32_t>(command.Data.size())));
  } else {
    // Anything else stalls, as a device does with a request it does not know.
    Reply(UsbipReturnSubmit(command.Seqnum, -EPIPE, {}, 0));
  }
}

void UsbipKeyboard::Send(const KernelInput& input) {
  auto& waiting = reports_[input.Interface];
  waiting.push_back(input.Report);
  // The 17th waiting report pushes out the oldest, so at most 16 wait per interface.
  if (waiting.size() > MAX_WAITING_REPORTS) waiting.pop_front();
  Deliver(input.Interface);
}

void UsbipKeyboard::Deliver(KernelInterface interface) {
  auto& transfers = inTransfers_[interface];
  auto& waiting = reports_[interface];
  while (socket_ >= 0 && !transfers.empty() && !waiting.empty()) {
    const Pending transfer = transfers.front();
    transfers.pop_front();
    // The oldest transfer gets the oldest report, cut to that transfer's buffer length.
    const auto data = Cut(waiting.front(), static_cast<std::size_t>(transfer.Length));
    waiting.pop_front();
    Reply(UsbipReturnSubmit(transfer.Seqnum, 0, data, static_cast<std::int32_t>(data.size())));
  }
}

void UsbipKeyboard::Reply(const std::vector<std::uint8_t>& pdu) {
  std::size_t sent = 0;
  while (socket_ >= 0 && sent < pdu.size()) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; partial sends are continued, and any
    // other failure drops the rest of the PDU, leaving OnReadable to see the closed socket.
    const ssize_t n = ::send(socket_, pdu.data() + sent, pdu.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace r36
