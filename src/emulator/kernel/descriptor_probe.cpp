#include "emulator/kernel/descriptor_probe.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "emulator/kernel/uhid_device.h"

namespace r36 {

namespace {

// Test ids (pid.codes 1209:000F is reserved for testing) on the virtual bus, so that no
// device-specific kernel driver takes the device.
constexpr std::uint32_t PROBE_VENDOR = 0x1209;
constexpr std::uint32_t PROBE_PRODUCT = 0x000F;
// A descriptor with many collections takes the kernel seconds under software emulation.
constexpr int NODE_WAIT_MS = 20000;
constexpr int REPORT_WAIT_MS = 2000;
constexpr int NO_REPORT_WAIT_MS = 300;
// Reports the kernel finds too short are dropped; longer ones are tried up to this many
// bytes past the fields' extent (padding at the end of a report has no field).
constexpr int MAX_TRAILING_PADDING = 64;

std::int64_t NowMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out + "\"";
}

struct KernelReport {
  int Id = 0;
  int Bits = 0;  // the end of its last field
  // Input reports: the fewest data bytes (the id byte not counted) with which a report of
  // this id reached the node; -1 when none did.
  int Delivered = -1;
};

struct KernelView {
  std::string Node;
  std::string HidDevice;  // "0006:1209:000F.0003"
  std::optional<bool> DescriptorMatches;
  std::map<std::string, std::vector<KernelReport>> Reports;  // "input", "output", "feature"
  std::vector<int> Delivered;
  std::vector<int> NotDelivered;
  std::optional<bool> UndeclaredDropped;
  std::string Error;
};

// The hidraw node and hid device whose HID_UNIQ is `uniq`, once the kernel has made them.
bool FindNode(const std::string& uniq, KernelView& view) {
  DIR* dir = ::opendir("/sys/class/hidraw");
  if (dir == nullptr) return false;
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind("hidraw", 0) != 0) continue;
    const std::string uevent = ReadText("/sys/class/hidraw/" + name + "/device/uevent");
    if (uevent.find("HID_UNIQ=" + uniq + "\n") == std::string::npos) continue;
    char target[512] = {};
    const ssize_t n = ::readlink(("/sys/class/hidraw/" + name + "/device").c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string device(target, static_cast<std::size_t>(n));
    view.HidDevice = device.substr(device.rfind('/') + 1);
    view.Node = "/dev/" + name;
    found = ::access(view.Node.c_str(), R_OK | W_OK) == 0;
    break;
  }
  ::closedir(dir);
  return found;
}

// The reports of the kernel's parse, from its debugfs dump: a line "INPUT(9)[INPUT]" (the id
// only when non-zero) opens a report, its fields follow with "Report Size", "Report Count"
// and "Report Offset" lines.
void ReadKernelReports(const std::string& dump, KernelView& view) {
  static const std::regex report(R"(^\s*(INPUT|OUTPUT|FEATURE)(\((\d+)\))?\[(INPUT|OUTPUT|FEATURE)\]\s*$)");
  static const std::regex value(R"(^\s*Report (Size|Count|Offset)\((\d+)\)\s*$)");
  std::istringstream lines(dump);
  std::string line;
  KernelReport* current = nullptr;
  int size = 0;
  int count = 0;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (std::regex_match(line, match, report)) {
      std::string type = match[1];
      std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
      auto& list = view.Reports[type];
      list.push_back({match[3].matched ? std::stoi(match[3]) : 0, 0});
      current = &list.back();
    } else if (current != nullptr && std::regex_match(line, match, value)) {
      const int number = std::stoi(match[2]);
      if (match[1] == "Size") size = number;
      if (match[1] == "Count") count = number;
      if (match[1] == "Offset") current->Bits = std::max(current->Bits, number + size * count);
    }
  }
}

// Waits for one report on the node; its bytes, or nullopt when none came in time.
std::optional<std::vector<std::uint8_t>> ReadReport(int fd, int waitMs) {
  pollfd pfd{fd, POLLIN, 0};
  if (::poll(&pfd, 1, waitMs) <= 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(16384);
  const ssize_t n = ::read(fd, bytes.data(), bytes.size());
  if (n <= 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

// Sends reports of each input report id the kernel made, from the size of its fields up,
// until one reaches the node intact; then one with an id it does not know.
void SendInputReports(UhidDevice& device, KernelView& view) {
  const int fd = ::open(view.Node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    view.Error = "cannot open " + view.Node;
    return;
  }
  auto& inputs = view.Reports["input"];
  const bool numbered = std::any_of(inputs.begin(), inputs.end(), [](const KernelReport& r) { return r.Id != 0; });
  for (KernelReport& report : inputs) {
    const int extent = (report.Bits + 7) / 8;
    for (int size = std::max(extent, 1); size <= extent + MAX_TRAILING_PADDING && report.Delivered < 0; ++size) {
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
      if (numbered) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(report.Id));
      device.SendInput(bytes);
      const auto got = ReadReport(fd, size == std::max(extent, 1) ? REPORT_WAIT_MS : NO_REPORT_WAIT_MS);
      if (got && *got == bytes) report.Delivered = size;
    }
    (report.Delivered >= 0 ? view.Delivered : view.NotDelivered).push_back(report.Id);
  }
  if (numbered) {
    int unknown = 255;
    while (unknown > 0 &&
           std::any_of(inputs.begin(), inputs.end(), [&](const KernelReport& r) { return r.Id == unknown; }))
      --unknown;
    const std::array<std::uint8_t, 8> bytes = {static_cast<std::uint8_t>(unknown)};
    device.SendInput(bytes);
    view.UndeclaredDropped = !ReadReport(fd, NO_REPORT_WAIT_MS).has_value();
  }
  ::close(fd);
}

void Probe(const std::string& file, int index, KernelView& view) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> descriptor((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (descriptor.empty()) {
    view.Error = "cannot read the file";
    return;
  }
  UhidIdentity identity;
  identity.Name = "r36 descriptor probe";
  identity.Uniq = "r36-probe-" + std::to_string(::getpid()) + "-" + std::to_string(index);
  identity.Bus = BUS_VIRTUAL;
  identity.Vendor = PROBE_VENDOR;
  identity.Product = PROBE_PRODUCT;
  UhidDevice device;
  if (!device.Create(identity, descriptor, view.Error)) return;
  const std::int64_t deadline = NowMs() + NODE_WAIT_MS;
  while (!FindNode(identity.Uniq, view)) {
    if (NowMs() > deadline) {
      view.Error = "the kernel made no hidraw node";
      return;
    }
    // The kernel's start and open requests need no answer; take them off the queue.
    while (device.ReadEvent()) {
    }
    ::usleep(20000);
  }
  const int fd = ::open(view.Node.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    int size = 0;
    hidraw_report_descriptor kernel{};
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
      kernel.size = static_cast<__u32>(size);
      if (::ioctl(fd, HIDIOCGRDESC, &kernel) == 0)
        view.DescriptorMatches = std::equal(descriptor.begin(), descriptor.end(), kernel.value, kernel.value + size);
    }
    ::close(fd);
  }
  const std::string dump = ReadText("/sys/kernel/debug/hid/" + view.HidDevice + "/rdesc");
  if (dump.empty()) {
    view.Error = "no debugfs dump (is debugfs mounted?)";
    return;
  }
  ReadKernelReports(dump, view);
  SendInputReports(device, view);
}

std::string IdList(const std::vector<int>& ids) {
  std::string out = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) out += (i > 0 ? "," : "") + std::to_string(ids[i]);
  return out + "]";
}

std::string Json(const std::string& file, const KernelView& view) {
  std::string out = "{\"file\":" + JsonString(file) + ",\"node\":" + JsonString(view.Node);
  if (view.DescriptorMatches)
    out += std::string(",\"descriptorMatches\":") + (*view.DescriptorMatches ? "true" : "false");
  out += ",\"reports\":{";
  bool firstType = true;
  for (const char* type : {"input", "output", "feature"}) {
    out += std::string(firstType ? "" : ",") + "\"" + type + "\":[";
    firstType = false;
    const auto found = view.Reports.find(type);
    if (found != view.Reports.end()) {
      for (std::size_t i = 0; i < found->second.size(); ++i)
        out += (i > 0 ? "," : "") + std::string("{\"id\":") + std::to_string(found->second[i].Id) +
               ",\"bytes\":" + std::to_string((found->second[i].Bits + 7) / 8) +
               (found->second[i].Delivered >= 0 ? ",\"delivered\":" + std::to_string(found->second[i].Delivered) : "") +
               "}";
    }
    out += "]";
  }
  out += "},\"delivered\":" + IdList(view.Delivered) + ",\"notDelivered\":" + IdList(view.NotDelivered);
  if (view.UndeclaredDropped)
    out += std::string(",\"undeclaredDropped\":") + (*view.UndeclaredDropped ? "true" : "false");
  if (!view.Error.empty()) out += ",\"error\":" + JsonString(view.Error);
  return out + "}";
}

}  // namespace

int ProbeDescriptors(const std::vector<std::string>& files) {
  int status = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    KernelView view;
    Probe(files[i], static_cast<int>(i), view);
    if (!view.Error.empty()) status = 1;
    std::printf("%s\n", Json(files[i], view).c_str());
    std::fflush(stdout);
  }
  return status;
}

}  // namespace r36
