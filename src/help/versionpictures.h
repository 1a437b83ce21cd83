#pragma once
// The program's own pictures of the about box (SVG files, help/pictures), drawn when
// the box opens.

#include <QPixmap>

// The program's icon: a blue tile with a white V and a green speech drop.
QPixmap ProgramIconPicture(int size);
// The title picture: the program's name set on a light band, with a typed-line
// underscore; drawn for 220 x 36 and stretched to another size.
QPixmap TitlePicture(int width, int height);
