#pragma once
// Code page 932 byte texts the lesson tests compare against, written out as bytes
// so that the tests do not lean on the conversion the code itself uses.

#include <string>

namespace lessonbytes {

// The four failure heads of the check.
inline const std::string kEmptyFile =
    "\r\n\r\n\x82\xB1\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xC9\x82\xCD\x95\\\x8E\xA6\x82\xC5\x82\xAB\x82\xE9\x96\xE2\x91\xE8\x82\xAA\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
inline const std::string kBadJapanese =
    "\r\n\r\n\x98"
    "a\x95\xB6\x81@\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x83t\x83H\x81[\x83}\x83"
    "b\x83g\x82\xAA\x88\xE1\x82\xA2\x82\xDC\x82\xB7\x81"
    "B\r\n";
inline const std::string kBadEnglish =
    "\r\n\r\n\x89p\x95\xB6\x81@\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x83t\x83H\x81[\x83}\x83"
    "b\x83g\x82\xAA\x88\xE1\x82\xA2\x82\xDC\x82\xB7\x81"
    "B\r\n";
inline const std::string kBadRecord =
    "\r\n\r\n\x97\xFB\x8FK\x8BL\x98^\x81@\x83t\x83@\x83"
    "C\x83\x8B\x82\xCC\x83t\x83H\x81[\x83}\x83"
    "b\x83g\x82\xAA\x88\xE1\x82\xA2\x82\xDC\x82\xB7\x81"
    "B\r\n\x82\xB1\x82\xCC\x8Ds\x82\xCD\x81"
    "A\x89\xFC\x8Ds\x82\xCC\x82\xDD\x81"
    "A\x82\xDC\x82\xBD\x82\xCD\x81u0,0,0,0,0\x81v\x82\xC5\x82\xC8\x82\xAF\x82\xEA\x82\xCE\x82\xA2\x82\xAF\x82"
    "\xDC\x82\xB9\x82\xF1\x81"
    "B\r\n\r\n";
inline const std::string kLineMark = " \x8Ds\x96\xDA ";  // " 行目 "
inline const std::string kEllipsis =
    "\x81"
    "E\x81"
    "E\x81"
    "E";  // "・・・"
inline const std::string kCut = "\x81\x63";  // "…"

// Sample characters and sentences.
inline const std::string kPenJa =
    "\x82\xB1\x82\xEA\x82\xCD\x83y\x83\x93\x82\xC5\x82\xB7\x81"
    "B";                                            // "これはペンです。"
inline const std::string kSo = "\x83\\";            // "ソ", trail byte 0x5C
inline const std::string kHyo = "\x95\\";           // "表", trail byte 0x5C
inline const std::string kWideBlank = "\x81@";      // full-width blank
inline const std::string kPen = "\x83y\x83\x93";    // "ペン"
inline const std::string kKanji = "\x8A\xBF\x8E\x9A";  // "漢字"
inline const std::string kHalfKana = "\xB1\xB2\xB3\xB4\xB5";  // half-width katakana

inline std::string LineFailure(const std::string& head, int line, const std::string& first12) {
  return head + std::to_string(line) + kLineMark + first12 + kEllipsis;
}
// The refusal of a file holding a NUL byte on that line.
inline std::string NulFailure(int line) {
  return "\r\n\r\n" + std::to_string(line) +
         " \x8Ds\x96\xDA\x82\xC9NUL\x95\xB6\x8E\x9A\x81i0x00\x81j\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81"
         "B\r\n\x82\xB1\x82\xCC\x83t\x83@\x83" "C\x83\x8B\x82\xCD\x97\xFB\x8FK\x82\xC9\x8Eg\x82\xA6\x82\xDC"
         "\x82\xB9\x82\xF1\x81" "B";
}
inline std::string RecordFailure(int line, const std::string& whole) {
  return kBadRecord + std::to_string(line) + kLineMark + whole;
}

}  // namespace lessonbytes
