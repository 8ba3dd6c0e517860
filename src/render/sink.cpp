/*
 * Picks the writer by the file's format; whatever is neither PNG nor JPEG goes to pnm_sink.
 */
#include "render/sink.h"

std::unique_ptr<Sink> make_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts) {
    if (rows.format == FileFormat::png) return png_sink(rows, stream, texts);
    if (rows.format == FileFormat::jpeg) return jpeg_sink(rows, stream, texts);
    return pnm_sink(rows, stream, texts);
}
