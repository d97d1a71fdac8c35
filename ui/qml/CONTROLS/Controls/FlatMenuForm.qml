// The base of the menu pages that fill the shell's menu loader with a grid
// of numbered tiles (the main menu, the output menu): 748 x 860, the tiles
// reached by F1..F8 and, on the second model, by the menu knob.
import QtQuick 2.15

FlatPageForm {
    width: 748
    height: 860
}
