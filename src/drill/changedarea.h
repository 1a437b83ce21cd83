#pragma once
// The part of a picture that differs from the one shown before it.

#include <QImage>
#include <QRect>

// The smallest rectangle, in logical pixels of pictures drawn at pixel ratio ratio,
// that holds every pixel where the two pictures differ; empty when they are alike.
// Pictures of different sizes or formats differ everywhere (after's whole area).
QRect ChangedArea(const QImage& before, const QImage& after, qreal ratio);
