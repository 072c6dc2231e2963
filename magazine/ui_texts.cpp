/*
 * Builds a table that carries only its id, with no texts.
 */
#include "magazine/ui_texts.h"

namespace zt {

TextTableRef makeTextTable(const std::string& id) {
  auto t = std::make_shared<TextTable>();
  t->id = id;
  return t;
}

}  // namespace zt
