// A file of the application's documents folder, as opposed to a resource or a package
// entry, which are plain names. Pictures and ad packages are addressed with it. Any thread.
#pragma once

#include <string>

namespace zt {

struct documents_path {
  std::string filename;  // relative to the documents root
};

}  // namespace zt
