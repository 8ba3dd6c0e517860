/*
 * Chooses the PNG sink for the PNG format and the netpbm sink, which has no use for `noise`, for
 * any other.
 */
#include "render/sink.h"

std::unique_ptr<Sink> make_sink(const FileRows& rows, std::FILE* stream, const PictureTexts& texts, bool noise) {
    if (rows.format == FileFormat::png) return png_sink(rows, stream, texts, noise);
    return pnm_sink(rows, stream, texts);
}
