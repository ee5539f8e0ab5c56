// The PDF writer on librsvg and cairo.
#include "platform/pdf/PdfPages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace nv {

namespace {

struct HandleRelease {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleRelease>;

constexpr double kPointsPerInch = 72;

}  // namespace

bool svgPagesAsPdf(const std::vector<std::string>& svgPages, std::string& bytes,
                   std::string& error) {
    if (svgPages.empty()) {
        error = "no pages";
        return false;
    }
    // Every page is read and measured before anything is written.
    std::vector<Handle> handles;
    std::vector<std::pair<double, double>> sizes;
    for (const std::string& page : svgPages) {
        GError* gerror = nullptr;
        Handle h(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(page.data()),
                                           page.size(), &gerror));
        if (!h) {
            error = std::string("the drawing cannot be read: ") +
                    (gerror != nullptr ? gerror->message : "unknown error");
            if (gerror != nullptr) g_error_free(gerror);
            return false;
        }
        rsvg_handle_set_dpi(h.get(), kPointsPerInch);
        double width = 0;
        double height = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(h.get(), &width, &height) || width <= 0 ||
            height <= 0) {
            error = "the drawing has no size";
            return false;
        }
        sizes.emplace_back(width, height);
        handles.push_back(std::move(h));
    }

    // The pages are drawn into memory; the caller writes them as it writes
    // every output.
    bytes.clear();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data),
                                                       length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes, sizes[0].first, sizes[0].second);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    bool drawn = true;
    for (std::size_t i = 0; i < handles.size() && drawn; ++i) {
        cairo_pdf_surface_set_size(surface, sizes[i].first, sizes[i].second);
        const RsvgRectangle viewport{0, 0, sizes[i].first, sizes[i].second};
        GError* gerror = nullptr;
        if (!rsvg_handle_render_document(handles[i].get(), cr, &viewport, &gerror)) {
            error = std::string("the drawing cannot be rendered: ") +
                    (gerror != nullptr ? gerror->message : "unknown error");
            if (gerror != nullptr) g_error_free(gerror);
            drawn = false;
            break;
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn && status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        drawn = false;
    }
    return drawn;
}

}  // namespace nv
