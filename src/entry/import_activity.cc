/*
 * Builds the activity check applied to each parsed import record. The section code is copied, so
 * the returned closure does not depend on the caller's string.
 */
#include "entry/import_activity.h"

#include <string>

#include "entry/element_text.h"

namespace tribolex::entry {

shell::KnownActivity KnownActivityOf(std::string_view stored_code,
                                     std::function<bool(std::string_view code)> module_code_known) {
  const std::string code(stored_code);
  return [code, module_code_known](const shell::ImportRecord& r) {
    if (code == "D1" || code == "D2")
      return std::string_view("12345").find(r.texto[59]) != std::string_view::npos;
    if (code == "D5") return r.texto[27] >= '1' && r.texto[27] <= '9';
    // With no `module_code_known`, every D4 record is refused. The code is read from the texto
    // after AdaptImportedTexto, not from the raw one.
    if (code == "D4") {
      return module_code_known &&
             module_code_known(AdaptImportedTexto(code, r.texto).substr(27, 6));
    }
    return true;
  };
}

}  // namespace tribolex::entry
