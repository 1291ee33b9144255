// The page of a display mode drawn by OpenGL: each present uploads the page
// (RGB) into a texture, and a shader scales it to the 4:3 picture with black
// bars around, with the filter chosen (present_scale.h). The swap interval
// of the window's surface is 1, so a swap waits for the display's refresh.
#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <cstdint>
#include <vector>

#include "platform/host/present_scale.h"

class GlPageView : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit GlPageView(QWidget* parent = nullptr);
    ~GlPageView() override;

    // Whether this desktop can show OpenGL widgets (Qt's offscreen platform
    // cannot) and make a context.
    static bool Available();
    // Whether the page is best drawn by OpenGL here: it is available and
    // draws on a graphics processor. Mesa's software rasterisers take
    // several cores to scale what the software path scales on a fraction of
    // one, so they are taken only when QUIL_SOFTWARE_GL=1 asks for them.
    // Where the window system offers no direct rendering, the answer comes
    // without making a context (direct_rendering.h).
    static bool Preferred();

    void SetFilter(ScaleFilter filter);
    // Copies the page (width x height pixels 0xFFRRGGBB, rows top to
    // bottom, stride pixels apart) and draws it now. The copy's memory is
    // kept from one page to the next: pages of the same size allocate nothing.
    void ShowPage(const std::uint32_t* pixels, int width, int height, int stride);
    // Forgets the page: the view is black until the next one.
    void ClearPage();
    // True once the shader failed to build: nothing can be drawn here.
    bool Failed() const { return m_failed; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void ReleaseTexture();

    ScaleFilter m_filter = ScaleFilter::Sharp;
    std::vector<std::uint32_t> m_page;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    bool m_pageChanged = false;
    bool m_failed = false;
    QOpenGLShaderProgram m_program;
    GLuint m_texture = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};
