// The object desktops report windows to, on a session bus of its own: which callers it
// hears, which arguments it takes, and the watch closing when the desktop leaves.

#include "tray/desktop_window_reports.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace r36 {
namespace {

namespace fs = std::filesystem;

// The bus name that the test's desktop connection owns; the reports object answers calls only from
// its owner.
constexpr const char* DESKTOP = "org.r36plus.TestDesktop";

// A dbus-daemon of the test's own, ended with it.
class PrivateBus {
 public:
  // Starts a forked dbus-daemon and reads its address from the first output line and its process
  // id from the second. Any failure aborts, since no test could go on without the bus.
  PrivateBus() {
    FILE* out = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    char line[512] = {};
    if (out == nullptr || std::fgets(line, sizeof line, out) == nullptr) std::abort();
    address_ = QString::fromUtf8(line).trimmed();
    if (std::fgets(line, sizeof line, out) == nullptr) std::abort();
    pid_ = std::atoi(line);
    ::pclose(out);
  }
  // The daemon forked away from the process popen started, so it is stopped through the pid it
  // printed.
  ~PrivateBus() { ::kill(pid_, SIGTERM); }

  // Each name gives a separate connection, so the desktop, the stranger and the reports object are
  // distinct callers on the bus.
  QDBusConnection Connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

 private:
  QString address_;
  int pid_ = 0;
};

class DesktopWindowReportsTest : public testing::Test {
 protected:
  // Qt D-Bus needs a QCoreApplication. As a function static it is built once for the suite and
  // lives until exit. argc and argv are static too because QCoreApplication keeps references to
  // them.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "desktop_window_reports_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
  }

  void SetUp() override {
    desktop_ = bus_.Connect("desktop");
    stranger_ = bus_.Connect("stranger");
    // DESKTOP is owned before the reports object is made, so the object finds the desktop present
    // at its start.
    ASSERT_TRUE(desktop_.registerService(DESKTOP));
    reports_ = std::make_unique<DesktopWindowReports>(bus_.Connect("r36plus"), DESKTOP, watch_);
    ASSERT_TRUE(reports_->Register()) << reports_->ErrorText().toStdString();
  }

  void TearDown() override {
    // The object is destroyed before the connections are closed by name, including "other" from
    // the test that makes a second object.
    reports_.reset();
    for (const char* name : {"desktop", "stranger", "r36plus", "other"}) QDBusConnection::disconnectFromBus(name);
  }

  // Calls NewWindow as `caller` and waits for the answer, handling our side meanwhile.
  static QDBusMessage Call(const QDBusConnection& caller, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(DesktopWindowReports::SERVICE, DesktopWindowReports::PATH,
                                                       DesktopWindowReports::INTERFACE, "NewWindow");
    call.setArguments(arguments);
    // BlockWithGui keeps this thread's event loop running while waiting, so the reports object on
    // the same thread can answer; the timeout is 5000 ms.
    return caller.call(call, QDBus::BlockWithGui, 5000);
  }

  std::vector<std::string> Reported(bool& open) {
    std::vector<std::string> programs;
    // ProcessPending hands each reported program path to the callback and returns whether the
    // watch is still open.
    open = watch_.ProcessPending([&](const std::string& program) { programs.push_back(program); });
    return programs;
  }

  // Lets the bus deliver what it has, for signals nobody waits an answer to.
  static void Settle() {
    // Spins the event loop for 300 ms in slices of 50 ms.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  PrivateBus bus_;
  // Unconnected placeholders until SetUp connects them.
  QDBusConnection desktop_{""};
  QDBusConnection stranger_{""};
  ReportedWindowWatch watch_;
  std::unique_ptr<DesktopWindowReports> reports_;
};

TEST_F(DesktopWindowReportsTest, TheDesktopsReportGivesTheProgramOfTheProcess) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const uint pid = static_cast<uint>(::getpid());
  // The process id is taken both as an unsigned and as a signed integer. Each call reports the
  // program of this test process, as /proc/self/exe names it.
  for (const QVariant& pidArgument : {QVariant::fromValue(pid), QVariant::fromValue(static_cast<int>(pid))}) {
    const QDBusMessage reply = Call(desktop_, {pidArgument, QString("foot"), QString("caption")});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  }
  bool open = false;
  EXPECT_EQ(Reported(open), (std::vector<std::string>{self, self}));
  EXPECT_TRUE(open);
}

TEST_F(DesktopWindowReportsTest, WithoutAProcessIdTheAppIdLeadsToTheProgram) {
  test::TempFolder data;
  fs::create_directories(data / "applications");
  data.WriteText("game", "");
  // With pid 0, the desktop entry whose StartupWMClass matches the app id "GameWindow" leads to
  // the program its Exec line names, without "--fast" or "%U". XDG_DATA_DIRS points at a missing
  // folder, so this is the only entry found.
  data.WriteText("applications/game.desktop", "[Desktop Entry]\nType=Application\nName=Game\nExec=" +
                                                  (data / "game").string() + " --fast %U\nStartupWMClass=GameWindow\n");
  ::setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (data / "none").c_str(), 1);
  Call(desktop_, {0U, QString("GameWindow"), QString("Game")});
  bool open = false;
  EXPECT_EQ(Reported(open), std::vector<std::string>{(data / "game").string()});
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_DATA_DIRS");
}

TEST_F(DesktopWindowReportsTest, OtherCallersAndOtherArgumentsAreIgnored) {
  const uint pid = static_cast<uint>(::getpid());
  // A caller that does not own DESKTOP is refused with AccessDenied.
  EXPECT_EQ(Call(stranger_, {pid, QString("foot"), QString("x")}).errorName().toStdString(),
            "org.freedesktop.DBus.Error.AccessDenied");
  // A string pid, two or four arguments, or a double pid each get an error reply and report
  // nothing.
  const std::vector<QVariantList> wrongArguments = {
      {QString("1"), QString("foot"), QString("x")},
      {pid, QString("foot")},
      {pid, QString("foot"), QString("x"), QString("y")},
      {1.0, QString("foot"), QString("x")},
  };
  for (const QVariantList& arguments : wrongArguments) {
    EXPECT_EQ(Call(desktop_, arguments).type(), QDBusMessage::ErrorMessage);
  }
  bool open = false;
  EXPECT_TRUE(Reported(open).empty());
  EXPECT_TRUE(open);
}

TEST_F(DesktopWindowReportsTest, TheDesktopLeavingClosesTheWatch) {
  // Releasing the name is the desktop leaving; Settle lets that notice arrive, since no reply is
  // awaited for it.
  desktop_.unregisterService(DESKTOP);
  Settle();
  bool open = true;
  Reported(open);
  EXPECT_FALSE(open);
}

TEST_F(DesktopWindowReportsTest, ASecondObjectCannotTakeTheName) {
  ReportedWindowWatch otherWatch;
  DesktopWindowReports other(bus_.Connect("other"), DESKTOP, otherWatch);
  // The object from SetUp already holds DesktopWindowReports::SERVICE, so this registration fails
  // and its error names the service.
  EXPECT_FALSE(other.Register());
  EXPECT_NE(other.ErrorText().toStdString().find(DesktopWindowReports::SERVICE), std::string::npos);
}

TEST(DesktopWindowReports, ADesktopAbsentAtTheStartClosesTheWatch) {
  PrivateBus bus;
  ReportedWindowWatch watch;
  {
    // No connection owns DESKTOP on this bus, yet registering succeeds; the watch it fed then
    // reports itself closed.
    DesktopWindowReports reports(bus.Connect("lonely"), DESKTOP, watch);
    ASSERT_TRUE(reports.Register());
  }
  QDBusConnection::disconnectFromBus("lonely");
  EXPECT_FALSE(watch.ProcessPending([](const std::string&) {}));
}

}  // namespace
}  // namespace r36
