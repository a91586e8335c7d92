// Writes the program icon as a PNG of a given size, for the desktop's icon theme:
// quillet-export-icon OUT.png SIZE. The picture is the one SVG the editor shows.
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <iostream>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: quillet-export-icon OUT.png SIZE\n";
        return 2;
    }
    Q_INIT_RESOURCE(quillet);
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    const QPixmap picture = QIcon(QStringLiteral(":/icons/quillet.svg")).pixmap(size, size);
    return !picture.isNull() && picture.width() == size && picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
