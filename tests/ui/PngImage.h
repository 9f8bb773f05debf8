#pragma once
// Reads a PNG file (or resource) as PNG. Left to guess the format, Qt's image reader first
// loads every installed image-format plugin (GIF, ICO, JPEG, ...) to ask whether it knows the
// file; PNG is built into Qt, so those plugins would be loaded for nothing.

#include <QImageReader>
#include <QPixmap>

inline QPixmap ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
