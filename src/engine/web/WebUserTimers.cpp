#include "engine/UserTimers.h"

namespace engine {

// A page cannot ask the machine to run anything once it is closed.
struct UserTimers::Worker { };

UserTimers::UserTimers() = default;
UserTimers::~UserTimers() = default;

std::string UserTimers::Missing() { return "a browser page has no scheduler that runs after it is closed"; }

void UserTimers::Arm(const std::string&, DateTime, std::vector<std::string>, std::string) { }
void UserTimers::RunNow(const std::string&, std::vector<std::string>) { }
void UserTimers::Disarm(const std::string&) { }
void UserTimers::Settle() { }
std::vector<std::string> UserTimers::TakeFailures() { return {}; }
std::vector<std::string> UserTimers::TakeArmed() { return {}; }
std::vector<std::string> UserTimers::TakeNotes() { return {}; }
// Nothing is handed to a scheduler here, so no path is one to hand over.
bool UserTimers::SafePath(const std::string&) { return false; }

} // namespace engine
