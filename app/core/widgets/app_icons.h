// The application's icons, drawn in code so that they look the same on every platform and need no
// icon theme or image files: simple line glyphs on a 24 × 24 grid, in the colour asked for.
// A screen asks for an icon by name and colour; the icon draws sharply at any size and scale.
#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

class AppIcons {
public:
    enum class Name {
        Dashboard,
        People,
        Inventory,
        More,
        Business,
        Person,
        AdminShield,
        Analytics,
        Book,
        Cart,
        Bag,
        Payments,
        Reply,
        AddCart,
        AddCircle,
        Attach,
        LineChart,
        Summary,
        Warning,
        Moon,
        Sun,
        Fingerprint,
        Language,
        Receipt,
        Scanner,
        Wallet,
        Group,
        Megaphone,
        SwitchAccount,
        Gear,
        Sync,
        Headset,
        Info,
        Download,
        Logout,
        AdminPanel,
        ChevronRight,
        Check,
        // Lists and their rows
        PersonAdd,
        CartOut,
        CartIn,
        ArrowIn,
        ArrowOut,
        Folder,
        Edit,
        Search,
        Clear,
        Add,
        Back,
        // For the checkout's dialogs
        Lock,
        Print,
        Share,
        // For the settings screens
        Gavel,
        Handshake,
        Chat,
        Envelope,
        Phone,
        OpenExternal,
        DeleteForever,
        Upload,
        Store,
        // The transaction history and the attachment viewer
        Till,
        MoreVertical,
        Clock,
        PdfFile,
        Eye,
        Error,
        Refresh,
        ZoomIn,
        ZoomOut,
        Delete,
        // The checkout's despatch details and the purchase bill's attachment
        Truck,
        Calendar,
        Camera,
        Image,
        AddPhoto,
    };

    static QIcon icon(Name name, const QColor& color);
    // An icon in one colour, and another for its checked state (a selected tab, say).
    static QIcon icon(Name name, const QColor& color, const QColor& checkedColor);
    // Draws the glyph into the rectangle (scaled from the 24 × 24 grid).
    static void paint(QPainter& painter, const QRectF& rect, Name name, const QColor& color);
    // paint(), turned round on a right-to-left page: a chevron or an arrow that points onwards
    // points the way the page reads.
    static void paintOnwards(QPainter& painter, const QRectF& rect, Name name, const QColor& color,
                             Qt::LayoutDirection direction);
};
