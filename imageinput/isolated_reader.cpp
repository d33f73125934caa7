/*
 * Runs a format's decoding in a separate decoder process and turns its replies into reads, sizes
 * and image counts. TIsolatedDecoder owns one process over a file's bytes. Ask sends a request,
 * then reads a fixed reply header followed by a reason text and a warnings text. Take reads any
 * further payload, and all of it falls under the deadline Ask set. ReadWith asks for an image,
 * prepares a bitmap from the header, and then takes the palette, pixels and alpha in that order.
 * ReadIsolated and Answer use a fresh decoder for a single question, while a sequence keeps its
 * decoder so that one process serves each image it reads.
 */
#include "imageinput/isolated_reader.h"

#include "imageinput/decoder_process.h"
#include "imageinput/decoder_protocol.h"
#include "imageinput/reader_support.h"

namespace zembrask::image {
namespace {

using Clock = std::chrono::steady_clock;

// Gives an object's raw bytes, so fixed-layout requests and headers can be sent and received as
// they are.
std::span<std::uint8_t> BytesOf(auto& value) {
    return {reinterpret_cast<std::uint8_t*>(&value), sizeof value};
}

// One decoder process over one file's bytes, asked one question at a time. Whatever goes
// wrong with an answer ends the process; the next question starts another.
class TIsolatedDecoder {
public:
    TIsolatedDecoder(const TIsolatedFormat& format, std::span<const std::uint8_t> data)
        : format_(format), data_(data) {}

    // Sends the question and takes the answer's header and texts.
    bool Ask(const TDecodeRequest& request, TDecodeReplyHeader& header, std::string& why) {
        // One deadline covers the send and every Take that follows, including ReadWith's palette
        // and pixel takes.
        deadline_ = Clock::now() + format_.timeLimit;
        if (!Send(request, why) || !Take(BytesOf(header), why))
            return false;
        // The magic value and the text limits are checked before the header's lengths are used to
        // size buffers.
        if (header.magic != kDecodeReplyMagic || header.reasonBytes > kMaxReplyText ||
            header.warningBytes > kMaxReplyText) {
            why = Abandon("the decoder's reply is not one of ours");
            return false;
        }
        reason_.assign(header.reasonBytes, '\0');
        warnings_.assign(header.warningBytes, '\0');
        return Take(std::as_writable_bytes(std::span(reason_)), why) &&
               Take(std::as_writable_bytes(std::span(warnings_)), why);
    }

    // The next bytes of the answer.
    bool Take(std::span<std::byte> out, std::string& why) {
        return Take(std::span(reinterpret_cast<std::uint8_t*>(out.data()), out.size()), why);
    }
    // Any ending other than Done stops the process through Ended, so the next question starts a
    // fresh one.
    bool Take(std::span<std::uint8_t> out, std::string& why) {
        const TWaitEnd end = process_.Receive(out, deadline_);
        if (end == TWaitEnd::Done)
            return true;
        why = Ended(end);
        return false;
    }

    // Ends the process after an answer that does not fit; the reason to give.
    std::string Abandon(std::string why) {
        process_.Stop();
        return why;
    }

    const std::string& Reason() const { return reason_; }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        // The warnings are split at each newline, and text after the last newline is not kept.
        // Example: "a\nb\n" gives {"a", "b"}, while "a\nb" gives {"a"}.
        for (std::size_t at = 0, end; (end = warnings_.find('\n', at)) != std::string::npos;
             at = end + 1)
            out.push_back(warnings_.substr(at, end - at));
        return out;
    }

private:
    bool Start(std::string& why) {
        // The child process receives the module id and the file type as decimal arguments, along
        // with the file's bytes.
        return process_.Start(
            DecoderProgram(),
            {std::to_string(static_cast<int>(format_.module)), std::to_string(ToInt(format_.type))},
            data_, why);
    }

    // A process that has gone while idle (its starting thread ended) is started again once.
    bool Send(const TDecodeRequest& request, std::string& why) {
        // BytesOf needs a writable object, so the const request is copied first.
        TDecodeRequest copy = request;
        // If the first send fails, the process is stopped and the second pass starts a new one;
        // two failures end the question.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!process_.Running() && !Start(why))
                return false;
            if (process_.Send(BytesOf(copy)))
                return true;
            process_.Stop();
        }
        why = "the decoder does not take questions";
        return false;
    }

    std::string Ended(TWaitEnd end) {
        // Stop reports how the process ended, and that report is used as the reason for a Closed
        // ending.
        const std::string ending = process_.Stop();
        const std::string damaged = std::string("damaged ") + format_.name + " file: the decoder ";
        switch (end) {
        case TWaitEnd::Late:
            // The limit is rounded up to whole seconds: 30000 ms gives 30 and 1500 ms gives 2.
            return damaged + "did not finish in " +
                   std::to_string((format_.timeLimit.count() + 999) / 1000) + " s";
        case TWaitEnd::Cancelled:
            return "the reading was cancelled";
        case TWaitEnd::Closed:
        case TWaitEnd::Done:
            break;
        }
        return damaged + "stopped (" + ending + ")";
    }

    const TIsolatedFormat& format_;
    std::span<const std::uint8_t> data_;
    TDecoderProcess process_;
    Clock::time_point deadline_{};
    std::string reason_, warnings_;
};

TReadResult ReadWith(TIsolatedDecoder& decoder, TImageBitmap& bitmap, TImageParams& params) {
    TDecodeReplyHeader header;
    std::string why;
    // The request carries MaxPixels so the decoder can refuse an oversized image itself.
    if (!decoder.Ask({TDecodeOperation::Read, params.ImageIndex(), params.MaxPixels}, header, why))
        return ReadFailed(params, why);
    TImageBitmap out;
    // A header that fails the checks leaves unread payload in the pipe, so the process is ended
    // rather than reused.
    if (!PrepareReadReply(header, params.MaxPixels, out, why))
        return ReadFailed(params, decoder.Abandon(why));
    std::vector<std::uint8_t> palette(std::size_t(header.paletteColors) * 3);
    // The order of these takes must match the order in which the decoder writes its payload. A
    // failing Take has already stopped the process.
    if (!decoder.Take(std::span(palette), why) || !decoder.Take(out.Pixels(), why) ||
        (out.HasAlphaChannel() && !decoder.Take(out.AlphaChannel()->Pixels(), why)))
        return ReadFailed(params, why);
    // By this point the whole payload has been read, so even a failed read leaves the process in
    // step for the next question.
    TReadResult result(header.ok != 0);
    result.warnings = decoder.Warnings();
    params.ImageCount = header.imageCount;
    // On failure the caller's bitmap stays untouched, and the decoder's reason is used, or a
    // generic one when it gave none.
    if (!result.ok) {
        ReadFailed(params,
                   decoder.Reason().empty() ? "the image could not be read" : decoder.Reason());
        return result;
    }
    params.BitsPerSample = header.bitsPerSample;
    params.SamplesPerPixel = header.samplesPerPixel;
    std::vector<TPaletteColor> colors;
    // The palette arrives as RGB triples: 6 bytes give two colours. An empty palette leaves the
    // bitmap without one.
    for (std::size_t i = 0; i + 2 < palette.size(); i += 3)
        colors.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (!colors.empty())
        out.SetPalette(std::move(colors));
    bitmap = std::move(out);
    return result;
}

// A size or count question: its header, or nothing when the decoder could not answer.
bool Answer(const TIsolatedFormat& format, std::span<const std::uint8_t> data,
            TDecodeOperation operation, TDecodeReplyHeader& header) {
    TIsolatedDecoder decoder(format, data);
    std::string why;
    // A size or count answer must carry no payload; any answer that does is rejected.
    return decoder.Ask({operation, 0, kDefaultMaxPixels}, header, why) && header.ok == 1 &&
           header.pixelBytes == 0 && header.paletteColors == 0 && header.hasAlpha == 0;
}

class TIsolatedSequence final : public TImageSequence {
public:
    TIsolatedSequence(const TIsolatedFormat& format, std::span<const std::uint8_t> data)
        : decoder_(format, data) {}
    // The same decoder, and so the same process, serves every image the sequence reads.
    TReadResult Read(TImageBitmap& bitmap, TImageParams& params) override {
        return ReadWith(decoder_, bitmap, params);
    }

private:
    TIsolatedDecoder decoder_;
};

} // namespace

TReadResult ReadIsolated(const TIsolatedFormat& format, std::span<const std::uint8_t> data,
                         TImageBitmap& bitmap, TImageParams& params) {
    TIsolatedDecoder decoder(format, data);
    return ReadWith(decoder, bitmap, params);
}

bool ReadSizeIsolated(const TIsolatedFormat& format, std::span<const std::uint8_t> data, int& width,
                      int& height) {
    TDecodeReplyHeader header;
    // A reply with a zero or negative side counts as no size.
    if (!Answer(format, data, TDecodeOperation::Size, header) || header.width <= 0 ||
        header.height <= 0)
        return false;
    width = header.width;
    height = header.height;
    return true;
}

std::unique_ptr<TImageSequence> OpenIsolatedSequence(const TIsolatedFormat& format,
                                                     std::span<const std::uint8_t> data) {
    return std::make_unique<TIsolatedSequence>(format, data);
}

int CountImagesIsolated(const TIsolatedFormat& format, std::span<const std::uint8_t> data) {
    TDecodeReplyHeader header;
    // A failed answer or a count of zero or less gives 0.
    return Answer(format, data, TDecodeOperation::Count, header) && header.imageCount > 0
               ? header.imageCount
               : 0;
}

} // namespace zembrask::image
