#pragma once
// The editor's text box and check column as a screen reader reads them: the text
// with its caret and selection (which a reader may also set), and the check column's
// marks as a text of one line per text line, its caret on the text's caret line.

// Registers the editor's accessible widgets with Qt (once per process).
void InstallEditorAccessible();
