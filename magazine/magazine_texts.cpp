// The shell's texts, languages, faces and font table.
#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

void magazine::loadFaces() {}
// languageTable and setLanguage both return this one table whatever language they are given, so it
// has to be made before either is called; the constructor does so after loadFaces.
void magazine::buildTextTables() { translations = std::make_shared<TextTable>(); }
TextTableRef magazine::languageTable(std::string_view) const { return translations; }
TextTableRef magazine::setLanguage(const std::string&, bool) { return translations; }
void magazine::titleFontSizeChanged(double) { log("magazine: titleFontSizeChanged is not built yet"); }
void magazine::articleFontSizeChanged(double) { log("magazine: articleFontSizeChanged is not built yet"); }

}  // namespace zt
