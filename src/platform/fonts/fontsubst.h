#pragma once
// Font substitution: the Japanese face names the program asks for resolve to the
// installed IPA P fonts, which share their metrics, or to another Japanese font.

namespace fontsubst {

// Registers the substitutions with Qt; call once after the QGuiApplication exists.
void RegisterFontSubstitutions();

}  // namespace fontsubst
