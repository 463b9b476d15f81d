/*
 * Reads the width the screen's responsive width classes are judged by.
 */
#include "responsive_layout.h"

#include <QWidget>

double ResponsiveLayout::widthOf(const QWidget* screen)
{
    return screen->window()->width();
}
