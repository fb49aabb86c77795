#pragma once

class QFileDialog;

// Puts a picture preview beside a file dialog's list: the selected file's picture, shrunk to fit
// and keeping its shape, with its size in pixels above it; empty for a file that is no picture.
void addPicturePreview(QFileDialog* dialog);
