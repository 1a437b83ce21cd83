#pragma once
// The program's own pictures of the about box, drawn by the program.

#include <QPixmap>

// The program's icon: a blue tile with a white V and a green speech drop.
QPixmap ProgramIconPicture(int size);
// The title picture: the program's name set on a light band, with a typed-line underscore.
QPixmap TitlePicture(int width, int height);
