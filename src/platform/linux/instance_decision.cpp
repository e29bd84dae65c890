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
void EndRunningInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                        std::chrono::milliseconds waitTimeout, std::chrono::milliseconds updateTimeout) {
  using Clock = std::chrono::steady_clock;
  const std::uint16_t code = options.DeleteConfigOnExit ? REQUEST_DELETE : REQUEST_NORMAL;
  const Clock::time_point start = Clock::now();
  const Result<SentRequest> sent = instance.SendRequest(MSG_CLOSE_REQUEST, code);
  // Without a listening instance there is nothing to end.
  if (!sent) return;
  const std::optional<std::uint32_t> reply = AwaitCloseReply(sent.Value(), waitTimeout);
  auto left = std::max(std::chrono::milliseconds(0),
                       waitTimeout - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
  if (reply == REPLY_AFTER_UPDATE) {
    debug << "r36plus: the running r36plus finishes a firmware update first; waiting for it\n";
    left += updateTimeout;
  }
  WaitForProcessEnd(sent.Value().Process, left, debug);
}

}  // namespace

InstanceDecision DecideInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                                std::chrono::milliseconds waitTimeout, std::chrono::milliseconds updateTimeout) {
  if (options.DestroyMode) {
    EndRunningInstance(instance, options, debug, waitTimeout, updateTimeout);
    return InstanceDecision::QUIT;
  }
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
