// nvdb publish: the complete update tree a static web server serves as
// "/updr2/...": the list, the full database, partial updates and the program,
// each with a detached signature made with the maker's private key.
#pragma once

#include <string>
#include <vector>

namespace nvdb {

// args are the words after "publish". Throws std::invalid_argument for a wrong
// command line and std::runtime_error for anything that fails on the way.
int Publish(const std::vector<std::string>& args);

}  // namespace nvdb
