#include "platform/linux/instance_decision.h"

#include <algorithm>

#include "platform/linux/instance_request.h"

namespace r36 {

namespace {

constexpr const char* DEBUG_PREFIX = "Single instance: ";

// A "Destroy" start asks the running instance to end and waits for it. It does not take
// the lock first: holding it, even briefly, would make a plain start at the same moment
// hand its request to this quitting process instead of starting.
// An instance that does not answer at all is killed once waitTimeout has passed.
// Without a listening instance there is nothing to end, and the start says so: FAILED.
InstanceDecision EndRunningInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                                    std::chrono::milliseconds waitTimeout, std::chrono::milliseconds updateTimeout) {
  using Clock = std::chrono::steady_clock;
  const std::uint16_t code = options.DeleteConfigOnExit ? REQUEST_DELETE : REQUEST_NORMAL;
  const Clock::time_point start = Clock::now();
  const Result<SentRequest> sent = instance.SendRequest(MSG_CLOSE_REQUEST, code);
  if (!sent) {
    debug << "r36plus: no r36plus is running to end (" << sent.ErrorText() << ")\n";
    return InstanceDecision::FAILED;
  }
  const std::optional<std::uint32_t> reply = AwaitCloseReply(sent.Value(), waitTimeout);
  auto left = std::max(std::chrono::milliseconds(0),
                       waitTimeout - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
  if (reply == REPLY_AFTER_UPDATE) {
    debug << "r36plus: the running r36plus finishes a firmware update first; waiting for it\n";
    left += updateTimeout;
  }
  WaitForProcessEnd(sent.Value().Process, left, debug);
  return InstanceDecision::QUIT;
}

}  // namespace

InstanceDecision DecideInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                                std::chrono::milliseconds waitTimeout, std::chrono::milliseconds updateTimeout) {
  // In a folder another user could reach, that user could run a second instance on this
  // user's configuration, or stand in for the instance a "Destroy" ends: neither goes on.
  if (Status folder = instance.PrepareFolder(); !folder) {
    debug << "r36plus: " << folder.ErrorText() << '\n';
    return InstanceDecision::FAILED;
  }
  if (options.DestroyMode) return EndRunningInstance(instance, options, debug, waitTimeout, updateTimeout);
  const Result<AcquireOutcome> acquired = instance.Acquire();
  if (!acquired) {
    // The rule cannot be checked; the program still runs, as it would without the rule.
    debug << DEBUG_PREFIX << acquired.ErrorText() << '\n';
    return InstanceDecision::RUN;
  }
  if (acquired.Value() == AcquireOutcome::FIRST_INSTANCE) return InstanceDecision::RUN;
  // The socket keeps the request after this process has ended, so this start does not
  // linger for the running instance to read it. A failure (that instance is ending or
  // still starting) ends this start silently all the same.
  const Result<SentRequest> sent = instance.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL);
  if (!sent) debug << DEBUG_PREFIX << sent.ErrorText() << '\n';
  return InstanceDecision::QUIT;
}

}  // namespace r36
