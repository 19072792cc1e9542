#pragma once

#include <string>

namespace engine {

// What Platform asks of the machine itself, one file per kind of machine: the
// desktop's (MachineServices.cpp) and the browser's (web/WebMachineServices.cpp).
namespace MachineServices {

// Opens an address Platform has checked (http, https, or a page on disk) with the
// machine's opener; false, with a warning line, when it did not open.
bool OpenAddress(const std::string& address);
// Whether there is a way out to the network.
bool NetworkUp();

} // namespace MachineServices
} // namespace engine
