// The scroll view of the pages: the scroll view element, 14-pixel bars.
import QtQuick 2.15
import "../../Element/Element"

ElementScrollView {
    barWidth: 14
}
