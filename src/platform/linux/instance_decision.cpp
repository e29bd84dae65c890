#include "platform/linux/instance_decision.h"

#include "platform/linux/instance_request.h"

namespace r36 {

namespace {

constexpr const char* DEBUG_PREFIX = "Single instance: ";

// A "Destroy" start asks the running instance to end and waits for it. It does not take
// the lock first: holding it, even briefly, would make a plain start at the same moment
// hand its request to this quitting process instead of starting.
void EndRunningInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                        std::chrono::milliseconds waitTimeout) {
  const std::uint16_t code = options.DeleteConfigOnExit ? REQUEST_DELETE : REQUEST_NORMAL;
  const Result<ProcessHandle> sent = instance.SendRequest(MSG_CLOSE_REQUEST, code);
  // Without a listening instance there is nothing to end.
  if (sent) WaitForProcessEnd(sent.Value(), waitTimeout, debug);
}

}  // namespace

InstanceDecision DecideInstance(SingleInstance& instance, const CommandLineOptions& options, std::ostream& debug,
                                std::chrono::milliseconds waitTimeout) {
  if (options.DestroyMode) {
    EndRunningInstance(instance, options, debug, waitTimeout);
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
  const Result<ProcessHandle> sent = instance.SendRequest(MSG_SHOW_REQUEST, REQUEST_NORMAL);
  if (!sent) debug << DEBUG_PREFIX << sent.ErrorText() << '\n';
  return InstanceDecision::QUIT;
}

}  // namespace r36
