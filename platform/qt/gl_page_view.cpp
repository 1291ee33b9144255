#include "platform/qt/gl_page_view.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <algorithm>

#include "platform/qt/direct_rendering.h"

namespace {

// A square over the viewport, which is set to the picture.
constexpr GLfloat kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};

constexpr char kVertexShader[] = R"(
attribute vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }
)";

// Each picture pixel finds the page pixel under its centre with whole-number
// arithmetic (exact in floating point for every size we show), so that the
// nearest filter lands on the same page pixel as the software scaler. Sharp
// and integer then shift the sample towards the neighbour inside a seam as
// wide as one pixel of the prescaled page: bilinear filtering of the
// texture then mixes the two exactly as an integer nearest enlargement
// followed by a bilinear scale would. Nearest has no seam.
constexpr char kFragmentShader[] = R"(
#ifdef GL_ES
precision highp float;
#endif
uniform sampler2D page;
uniform vec2 pageSize;
// x, y of the picture's lower-left corner in framebuffer pixels, then width, height.
uniform vec4 picture;
// Half a page pixel minus half a prescaled pixel: the part of each page pixel
// that shows it alone, either side of its centre.
uniform vec2 plateau;
uniform vec2 prescale;
void main() {
    vec2 fromTopLeft = vec2(gl_FragCoord.x - picture.x, picture.y + picture.w - gl_FragCoord.y);
    vec2 numerator = 2.0 * fromTopLeft * pageSize;
    vec2 denominator = 2.0 * picture.zw;
    vec2 cell = floor(numerator / denominator);
    cell += step(denominator * (cell + 1.0), numerator);
    cell -= step(numerator + 0.5, denominator * cell);
    vec2 offset = (numerator - denominator * cell) / denominator - 0.5;
    vec2 at = cell + 0.5 + (offset - clamp(offset, -plateau, plateau)) * prescale;
    vec4 bgra = texture2D(page, at / pageSize);
    gl_FragColor = vec4(bgra.b, bgra.g, bgra.r, 1.0);
}
)";

}  // namespace

GlPageView::GlPageView(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat surface = format();
    surface.setSwapInterval(1);
    setFormat(surface);
    // The picture and its bars cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

GlPageView::~GlPageView() {
    if (m_texture == 0 || context() == nullptr) return;
    makeCurrent();
    ReleaseTexture();
    doneCurrent();
}

bool GlPageView::Available() {
    // The offscreen platform may make contexts through a display, but it
    // cannot show OpenGL widgets.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    QOpenGLContext probe;
    return probe.create();
}

bool GlPageView::Preferred() {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    const bool softwareWanted = qEnvironmentVariable("QUIL_SOFTWARE_GL") == QLatin1String("1");
    // Where only a software rasteriser could draw, no probe context is made.
    if (!softwareWanted && !DirectRenderingPossible()) return false;
    QOpenGLContext probe;
    if (!probe.create()) return false;
    if (softwareWanted) return true;
    QOffscreenSurface surface;
    surface.create();
    if (!probe.makeCurrent(&surface)) return false;
    const QByteArray renderer(
        reinterpret_cast<const char*>(probe.functions()->glGetString(GL_RENDERER)));
    probe.doneCurrent();
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (renderer.contains(software)) return false;
    return !renderer.isEmpty();
}

void GlPageView::SetFilter(ScaleFilter filter) {
    m_filter = filter;
    update();
}

void GlPageView::ShowPage(const std::uint32_t* pixels, int width, int height, int stride) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    m_page.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels + static_cast<std::ptrdiff_t>(y) * stride, width,
                    m_page.data() + static_cast<std::ptrdiff_t>(y) * width);
    m_pageWidth = width;
    m_pageHeight = height;
    m_pageChanged = true;
    repaint();
}

void GlPageView::ClearPage() {
    m_pageWidth = 0;
    m_pageHeight = 0;
    update();
}

void GlPageView::initializeGL() {
    initializeOpenGLFunctions();
    m_failed = !m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
               !m_program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) ||
               !m_program.link();
    // A new context has no texture yet.
    m_texture = 0;
    m_textureWidth = 0;
    m_textureHeight = 0;
    m_pageChanged = true;
}

void GlPageView::ReleaseTexture() {
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
    m_texture = 0;
}

void GlPageView::paintGL() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_failed || m_pageWidth == 0) return;
    if (m_texture == 0) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The pixels 0xFFRRGGBB lie in memory as blue, green, red, alpha; the
    // shader swaps red and blue back.
    if (m_textureWidth != m_pageWidth || m_textureHeight != m_pageHeight) {
        m_textureWidth = m_pageWidth;
        m_textureHeight = m_pageHeight;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_pageWidth, m_pageHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, m_page.data());
    } else if (m_pageChanged) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, m_pageWidth, m_pageHeight, GL_RGBA,
                        GL_UNSIGNED_BYTE, m_page.data());
    }
    m_pageChanged = false;

    const qreal ratio = devicePixelRatioF();
    const int framebufferWidth = qRound(width() * ratio);
    const int framebufferHeight = qRound(height() * ratio);
    const PageScale scale =
        ScalePage(framebufferWidth, framebufferHeight, m_pageWidth, m_pageHeight, m_filter);
    if (scale.width <= 0 || scale.height <= 0) return;
    const int bottom = framebufferHeight - scale.y - scale.height;
    glViewport(scale.x, bottom, scale.width, scale.height);

    m_program.bind();
    m_program.setUniformValue("page", 0);
    m_program.setUniformValue("pageSize", GLfloat(m_pageWidth), GLfloat(m_pageHeight));
    m_program.setUniformValue("picture", GLfloat(scale.x), GLfloat(bottom), GLfloat(scale.width),
                              GLfloat(scale.height));
    const bool nearest = scale.prescaleX == 0;
    const GLfloat prescaleX = nearest ? 1 : GLfloat(scale.prescaleX);
    const GLfloat prescaleY = nearest ? 1 : GLfloat(scale.prescaleY);
    m_program.setUniformValue("prescale", prescaleX, prescaleY);
    m_program.setUniformValue("plateau", nearest ? 0.5f : 0.5f - 0.5f / prescaleX,
                              nearest ? 0.5f : 0.5f - 0.5f / prescaleY);
    const int corner = m_program.attributeLocation("corner");
    m_program.enableAttributeArray(corner);
    m_program.setAttributeArray(corner, kCorners, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    m_program.disableAttributeArray(corner);
    m_program.release();
}
