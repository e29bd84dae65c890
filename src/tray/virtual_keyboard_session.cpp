#include "tray/virtual_keyboard_session.h"

#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "device/light_sync_settings.h"
#include "platform/sim/sim_light_device.h"
#include "platform/sim/virtual_keyboard_input.h"

namespace r36 {

namespace {
constexpr std::string_view UNPLUG_AT_PACKET = "unplug at packet ";
}  // namespace

namespace {

constexpr std::size_t MAX_LINE = 256;

// What comes through the pipe acts as the keyboard, so only this user may write to it:
// someone else's pipe, or one that others may write, could be fed by another user.
Status CheckPipeIsPrivate(int fd, const std::filesystem::path& pipe) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode))
    return Error{"control pipe " + pipe.string() + " is not a pipe"};
  if (info.st_uid != ::geteuid()) return Error{"control pipe " + pipe.string() + " belongs to another user"};
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return Error{"control pipe " + pipe.string() + " may be written by other users"};
  return {};
}

}  // namespace

VirtualKeyboardSession::VirtualKeyboardSession(Host& host, std::filesystem::path stateFile)
    : host_(host), stateFile_(std::move(stateFile)), controller_(host) {}

Result<std::unique_ptr<VirtualKeyboardSession>> VirtualKeyboardSession::Open(Host& host,
                                                                             std::filesystem::path stateFile,
                                                                             std::optional<UsbId> ids) {
  std::unique_ptr<VirtualKeyboardSession> session(new VirtualKeyboardSession(host, std::move(stateFile)));
  std::error_code error;
  if (std::filesystem::exists(session->stateFile_, error)) {
    auto loaded = VirtualR36::LoadState(session->stateFile_);
    if (!loaded) return Error{loaded.ErrorText()};
    session->keyboard_ = loaded.Value();
  }
  if (ids) {
    session->keyboard_.VendorId = ids->Vendor;
    session->keyboard_.ProductId = ids->Product;
  }
  session->plugged_ = std::make_unique<SimVirtualR36>(host, session->controller_, session->keyboard_);
  return session;
}

VirtualKeyboardSession::~VirtualKeyboardSession() {
  if (watch_) host_.unwatchFd(*watch_);
  if (pipeFd_ >= 0) ::close(pipeFd_);
  plugged_.reset();
}

Status VirtualKeyboardSession::Save() const { return keyboard_.SaveState(stateFile_); }

void VirtualKeyboardSession::AddLightDevice(std::filesystem::path record) {
  lightRecord_ = std::move(record);
  light_ = std::make_unique<VirtualLightDevice>(ZONE_KEYBOARD | ZONE_MOUSE);
  light_->OnFrame = [this](const LightFrame& frame) {
    std::ofstream(lightRecord_, std::ios::app) << DescribeLightFrame(frame) << "\n";
  };
  controller_.Plug(VirtualLightDescription(*light_));
}

Status VirtualKeyboardSession::ListenOn(const std::filesystem::path& pipe) {
  if (::mkfifo(pipe.c_str(), 0600) != 0 && errno != EEXIST)
    return Error{"cannot create the control pipe " + pipe.string() + ": " + std::strerror(errno)};
  // Opened for writing too, so that the pipe does not report its end each time a writer
  // closes it; a link is not followed, so that what is checked is what is read.
  pipeFd_ = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (pipeFd_ < 0) return Error{"cannot open the control pipe " + pipe.string() + ": " + std::strerror(errno)};
  if (Status own = CheckPipeIsPrivate(pipeFd_, pipe); !own) return own;
  watch_ = host_.watchFd(pipeFd_, [this] { ReadPipe(); });
  return {};
}

void VirtualKeyboardSession::ReadPipe() {
  char buffer[512];
  const ssize_t n = ::read(pipeFd_, buffer, sizeof buffer);
  if (n <= 0) return;
  pending_.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
    const std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    HandleLine(line);
  }
  if (pending_.size() > MAX_LINE) pending_.clear();
}

void VirtualKeyboardSession::HandleLine(const std::string& line) {
  if (line.empty()) return;
  if (line == "save") {
    if (Status saved = Save(); !saved) std::cerr << "r36plus: " << saved.ErrorText() << "\n";
    return;
  }
  // The whole keyboard goes and comes back, in its bootloader after a flash cut short.
  if (line == "unplug") return plugged_->Unplug();
  if (line == "plug") return plugged_->PlugBackIn();
  // "unplug at packet N": the bootloader collection goes away at its N-th packet from now,
  // as when the cable is pulled in the middle of a flash.
  if (line.starts_with(UNPLUG_AT_PACKET)) {
    const int packet = std::atoi(line.c_str() + UNPLUG_AT_PACKET.size());
    if (packet > 0) controller_.Faults(plugged_->BootDevice()).UnplugAtTransfer = packet;
    return;
  }
  if (!ApplyVirtualInput(controller_, plugged_->KeyboardDevice(), keyboard_, line))
    std::cerr << "r36plus: virtual keyboard: unknown input '" << line << "'\n";
}

}  // namespace r36
