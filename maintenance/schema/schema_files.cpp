#include "maintenance/schema/schema_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quenda {

std::string SchemaFileText(std::string_view file_name) {
  std::string path = std::string(QUENDA_SCHEMA_DIR) + "/" + std::string(file_name);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read schema file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quenda
