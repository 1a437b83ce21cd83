/*
 * Builds an editor icon by turning the picture's value into a list of SVG resources and handing
 * that list to SvgIcon. Most pictures are one file of the editor's own; the folder pictures reuse
 * the shared folder drawing.
 */
#include "editor/editoricons.h"

#include "shared/svgpicture.h"

namespace {

// The name is the bare file name: "save" becomes ":/pictures/editor/save.svg".
QString EditorSvg(const char* name) { return QStringLiteral(":/pictures/editor/%1.svg").arg(QLatin1String(name)); }

// The folder buttons show the browser's folder; a new folder adds its plus over it.
QStringList Layers(EditorPicture picture) {
  switch (picture) {
    // Order matters: the folder comes first and the plus is drawn over it.
    case EditorPicture::NewFolder: return {FolderSvg(false), EditorSvg("new-folder")};
    case EditorPicture::New: return {EditorSvg("new")};
    case EditorPicture::Open: return {FolderSvg(true)};
    case EditorPicture::Save: return {EditorSvg("save")};
    case EditorPicture::SaveAs: return {EditorSvg("save-as")};
    case EditorPicture::Undo: return {EditorSvg("undo")};
    case EditorPicture::Cut: return {EditorSvg("cut")};
    case EditorPicture::Copy: return {EditorSvg("copy")};
    case EditorPicture::Paste: return {EditorSvg("paste")};
    case EditorPicture::Delete: return {EditorSvg("delete")};
    case EditorPicture::SelectAll: return {EditorSvg("select-all")};
    case EditorPicture::Check: return {EditorSvg("check")};
    case EditorPicture::Example: return {EditorSvg("example")};
  }
  // Reached only by a value that is no enumerator; a new picture needs its own case above.
  return {};
}

}  // namespace

QIcon EditorIcon(EditorPicture picture) { return SvgIcon(Layers(picture), {16, 32}); }
