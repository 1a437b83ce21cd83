#pragma once
// Font substitution: the Japanese face names the program asks for resolve to the
// installed IPA fonts, which share their metrics, whatever the locale and whatever
// other Japanese fonts are installed; to another Japanese font only without them.

namespace fontsubst {

// Registers the substitutions with Qt; call once after the QGuiApplication exists.
void RegisterFontSubstitutions();

}  // namespace fontsubst
