#pragma once
// r36ctl as a child process of the test, with this process's environment (under
// umockdev-wrapper that carries the preload library and the test bed). Its standard output
// and standard error come through one pipe, which the test may poll while the child runs.

#include <sys/types.h>

#include <string>
#include <vector>

namespace r36::test {

struct ChildRun {
  int ExitCode = -1;   // -1 when the child did not end by exit()
  std::string Output;  // standard output and standard error
};

class R36ctlChild {
 public:
  // Starts r36ctl with `args`; Started() tells whether it runs.
  explicit R36ctlChild(const std::vector<std::string>& args);
  // A child still running is killed and reaped.
  ~R36ctlChild();
  R36ctlChild(const R36ctlChild&) = delete;
  R36ctlChild& operator=(const R36ctlChild&) = delete;

  bool Started() const { return pid_ > 0; }
  // Readable while the child writes, and at its end (end of file).
  int OutputFd() const { return out_; }
  // Takes what the pipe holds without blocking; false once the pipe has reached its end.
  bool ReadOutput();
  // Reads the rest of the output, then reaps the child.
  ChildRun Finish();
  // Ends a child that overran its time; Finish() then reports it as not exited.
  void Kill();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

// Runs r36ctl with `args` until it ends.
ChildRun RunR36ctl(const std::vector<std::string>& args);

}  // namespace r36::test
