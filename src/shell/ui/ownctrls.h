#pragma once
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;
class QShortcut;

// A list of small pictures of one size, shared by the labels and buttons that show them.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QSize size, QObject* parent = nullptr);

    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    int count() const { return m_images.size(); }
    // Adds a picture (scaled to the list's size) and returns its index.
    int add(const QPixmap& picture);
    // Draws picture index at (x, y); its transparent parts let the background show.
    void draw(QPainter& painter, int x, int y, int index) const;

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

// What both own controls share: a caption, painted on the parent's surface, and the mouse
// notifications of a windowless control.
class TGraphicControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool mouseInside() const { return m_mouseInside; }

signals:
    void mouseEnter();
    void mouseLeave();
    void clicked();
    void doubleClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    virtual void captionChanged() { update(); }
    virtual void mouseInsideChanged() {}

private:
    QString m_caption;
    bool m_mouseInside = false;
};

// A caption with a small picture in front of it: the bulleted field captions of the code-table
// windows. Painted on the parent's surface; it takes no focus of its own.
class TImageLabel : public TGraphicControl {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Center };
    enum class TextLayout { Top, Center, Bottom };

    explicit TImageLabel(QWidget* parent = nullptr);

    TImageList* imageList() const { return m_imageList; }
    void setImageList(TImageList* list);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    QWidget* focusControl() const { return m_focusControl; }
    void setFocusControl(QWidget* control);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    TextLayout textLayout() const { return m_layout; }
    void setTextLayout(TextLayout layout);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // Where the text starts: the picture's width and a gap when a list is set.
    int glyphOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void captionChanged() override;

    virtual void drawText(QPainter& painter, const QRect& rect, int flags);
    // With AutoSize on: fits width and height to the picture and the text; the left edge stays.
    virtual void adjustBounds();

private:
    int textFlags() const;
    QString measuredText() const;
    void updateAccelerator();
    void accelerate();

    QPointer<TImageList> m_imageList;
    int m_imageIndex = 0;
    QPointer<QWidget> m_focusControl;
    Alignment m_alignment = Alignment::Left;
    bool m_autoSize = true;
    TextLayout m_layout = TextLayout::Top;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    QColor m_color;
    QShortcut* m_accelerator = nullptr;
};

// The button with rounded corners and a vertical gradient that lightens under the mouse
// (the main window's role button).
class TGradRoundBtn : public TGraphicControl {
    Q_OBJECT
public:
    enum GradType { gtVert, gtHorz, gtVertCenter, gtHorzCenter };

    explicit TGradRoundBtn(QWidget* parent = nullptr);

    QColor beginColor() const { return m_beginColor; }
    void setBeginColor(const QColor& c);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor& c);
    QColor mouseInBeginColor() const { return m_mouseInBeginColor; }
    void setMouseInBeginColor(const QColor& c) { m_mouseInBeginColor = c; }
    QColor mouseInEndColor() const { return m_mouseInEndColor; }
    void setMouseInEndColor(const QColor& c) { m_mouseInEndColor = c; }
    QColor highLightLineColor() const { return m_highLightLineColor; }
    void setHighLightLineColor(const QColor& c);
    QColor shadowLineColor() const { return m_shadowLineColor; }
    void setShadowLineColor(const QColor& c);
    GradType gradType() const { return gtVert; }
    void setGradType(GradType) {}   // only the vertical gradient exists
    QPixmap bitmap() const { return m_bitmap; }
    void setBitmap(const QPixmap& picture);   // a copy; a null picture drops it
    TImageList* imageList() const { return m_imageList; }
    void setImageList(TImageList* list);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    int textOffSetX() const { return m_textOffSetX; }
    void setTextOffSetX(int x);
    int roundDegree() const { return m_roundDegree; }
    void setRoundDegree(int r);   // 0 to 10; other values are ignored

    bool pressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseInsideChanged() override { repaint(); }   // at once, not at the next paint

private:
    QPoint captionPos() const;   // the caption's top-left corner
    void paintGradient(QPainter& painter, const QColor& top, const QColor& bottom) const;
    void setColor(QColor& field, const QColor& value);

    QColor m_beginColor{0xFF, 0xFF, 0xFF};
    QColor m_endColor{0xC5, 0xC5, 0xC5};
    QColor m_mouseInBeginColor{0xFF, 0xFF, 0xFF};
    QColor m_mouseInEndColor{0x95, 0x95, 0x95};
    QColor m_highLightLineColor{0xFF, 0xFF, 0xFF};
    QColor m_shadowLineColor{0x80, 0x80, 0x80};
    bool m_pressed = false;
    QPixmap m_bitmap;
    QPointer<TImageList> m_imageList;
    int m_imageIndex = 0;
    int m_textOffSetX = 0;
    int m_roundDegree = 3;
};
