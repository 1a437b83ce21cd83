#pragma once
// The drawing of the main window's tool-button pictures, 32 x 32 pixels each. The
// build draws them once into one picture strip (drawtoolicons.cpp) that the program
// carries as a resource.

#include <QPainter>

#include "main/toolicons.h"

// Paints the picture on a transparent 32 x 32 area, antialiased.
void DrawToolPicture(QPainter& p, ToolPicture picture);
