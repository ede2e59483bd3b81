#include "maintenance/schema/schema_files.h"

#include <stdexcept>

namespace quenda {

std::string_view EmbeddedSchemaFile(std::string_view file_name);

std::string SchemaFileText(std::string_view file_name) {
  const std::string_view text = EmbeddedSchemaFile(file_name);
  if (text.empty()) throw std::runtime_error("no schema file " + std::string(file_name));
  return std::string(text);
}

}  // namespace quenda
