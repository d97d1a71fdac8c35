#!/usr/bin/env bash
# Draws deskui's picture set into ui/qml/pic/pic/ (and the application icons
# into ui/qml/) with ImageMagick. The pictures are committed; run this again
# after changing a line below. Each line: file, size, kind, label.
#   kind: bg (screen background), btn (button face), icon (round icon),
#         tile (picture tile), busy (busy-indicator frame n), arrow (< or >),
#         dot (a state dot in a colour), mark (a check mark)
set -euo pipefail
cd "$(dirname "$0")/.."
out=ui/qml/pic/pic
font=DejaVu-Sans
# No time stamps: the same script gives the same bytes.
png_opts=(-define png:exclude-chunks=date,time,tIME -strip)

draw() {
    local file=$1 size=$2 kind=$3 label=${4:-}
    local w=${size%x*} h=${size#*x}
    mkdir -p "$(dirname "$out/$file")"
    local args=()
    case $kind in
    bg)
        args=(-size "$size" "gradient:#1A1E21-#0F0F0F" -fill none -stroke "#23292B" -strokewidth 2
              -draw "rectangle 10,10 $((w - 11)),$((h - 11))") ;;
    btn)
        args=(-size "$size" xc:none -fill "#303437" -draw "roundrectangle 4,4 $((w - 5)),$((h - 5)) 16,16"
              -fill white -font "$font" -pointsize $((h / 4)) -gravity center -annotate +0+0 "$label") ;;
    icon)
        local colour=${5:-#00B578}
        args=(-size "$size" xc:none -fill "$colour" -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),4"
              -fill white -font "$font" -pointsize $((h / 3)) -gravity center -annotate +0+0 "$label") ;;
    tile)
        local colour=${5:-#3A4246}
        args=(-size "$size" xc:"#1E2126" -fill "$colour" -draw "rectangle 6,6 $((w - 7)),$((h - 7))"
              -fill white -font "$font" -pointsize $((h / 5)) -gravity center -annotate +0+0 "$label") ;;
    pip)
        # A frame with the window drawn where the layout puts it.
        local colour=${5:-#00B578} r=$4
        args=(-size "$size" xc:"#1E2126" -fill none -stroke "#BEBEBE" -strokewidth 3
              -draw "rectangle 4,4 $((w - 5)),$((h - 5))" -stroke none -fill "$colour" -draw "rectangle $r") ;;
    busy)
        local n=$label a=$(( (label - 1) * 60 ))
        args=(-size "$size" xc:none -fill none -stroke "#3A4246" -strokewidth 10
              -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),12" -stroke "#45FFD1" -fill none
              -draw "ellipse $((w / 2)),$((h / 2)) $((w / 2 - 12)),$((h / 2 - 12)) $a,$((a + 90))") ;;
    arrow)
        local pts
        if [ "$label" = "<" ]; then pts="$((w * 2 / 3)),$((h / 5)) $((w / 3)),$((h / 2)) $((w * 2 / 3)),$((h * 4 / 5))"
        else pts="$((w / 3)),$((h / 5)) $((w * 2 / 3)),$((h / 2)) $((w / 3)),$((h * 4 / 5))"; fi
        args=(-size "$size" xc:none -fill "#303437" -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),2"
              -fill none -stroke white -strokewidth 10 -draw "polyline $pts") ;;
    dot)
        args=(-size "$size" xc:none -fill "$label" -draw "circle $((w / 2)),$((h / 2)) $((w / 2)),2") ;;
    mark)
        args=(-size "$size" xc:none -fill none -stroke "${label:-#00B578}" -strokewidth $((w / 8))
              -draw "polyline $((w / 6)),$((h / 2)) $((w * 2 / 5)),$((h * 3 / 4)) $((w * 5 / 6)),$((h / 4))") ;;
    esac
    convert "${args[@]}" "${png_opts[@]}" "PNG32:$out/$file"
}

draw backgroundNew.png 1920x1080 bg
draw backgroundNew2.png 1920x1080 bg
draw mainform/main_pst_default.png 744x420 tile "NO SIGNAL"
draw img_MenuBtn.png 222x130 btn "HOME"
draw img_EditBtn.png 222x130 btn "SOURCE"
draw img_MenuBtnSet.png 222x130 btn "MENU"
draw imgBack_big.png 120x120 arrow "<"
draw imgNext_big.png 120x120 arrow ">"
for n in 1 2 3 4 5 6; do draw indeterminate$n.png 120x120 busy $n; done
draw menu_general_current.png 48x48 mark
draw menu_view_current.png 48x48 mark "#FF0000"
draw menu_view_add.png 364x204 tile "+"
draw public/msg_bound.png 48x48 icon "✓"

# Main menu tiles.
draw menu_effect.png 110x110 icon "FX"
draw menu_pip.png 110x110 icon "PIP"
draw menu_ptz.png 110x110 icon "PTZ"
draw menu_scene.png 110x110 icon "V"
draw menu_chroma.png 110x110 icon "CK"
draw menu_audio.png 110x110 icon "AU"
draw menu_output.png 110x110 icon "OUT"
draw menu_setting.png 110x110 icon "SET"

# Transition effects.
for e in cut:CUT fadeIn:FADE tenIn:"+ IN" tenOut:"+ OUT" allIn:"ALL IN" allOut:"ALL OUT" \
         circleOut:CIRCLE RightToLeft:"R→L" LeftToRight:"L→R" BottomToTop:"B→T" TopToBottom:"T→B" \
         Opposite:OPP CenterVOut:"V OUT" CenterHOut:"H OUT" IIIright:"III"; do
    draw "effect_${e%%:*}.png" 200x120 tile "${e#*:}"
done

# Layout tiles and their disabled faces.
pip() { draw "$1.png" 160x100 pip "$2"; draw "$1_dis.png" 160x100 pip "$2" "#5C6873"; }
pip pip_left_top "12,12 76,52"
pip pip_right_top "84,12 148,52"
pip pip_left_bottom "12,48 76,88"
pip pip_right_bottom "84,48 148,88"
pip pip_center "48,30 112,70"
pip pip_replace "8,8 152,92"
pip pip_double "12,26 76,74"
for f in pip_scale:SCALE pip_crop:CROP; do
    draw "${f%%:*}.png" 160x100 tile "${f#*:}"
    draw "${f%%:*}_dis.png" 160x100 tile "${f#*:}" "#25282B"
done

# Audio strips.
draw audio_AFV_green.png 80x50 tile AFV "#00B578"
draw audio_AFV_gray.png 80x50 tile AFV "#999999"
draw audio_output_green.png 80x50 tile OUT "#00B578"
draw audio_output_red.png 80x50 tile OUT "#E0343C"
# Audio strip icons (the row under the strips).
draw audio_mic.png 100x100 icon "MIC" "#3A4246"
draw audio_uac.png 100x100 icon "UAC" "#3A4246"
draw audio_line.png 100x100 icon "LINE" "#3A4246"
draw audio_bt.png 100x100 icon "BT" "#3A4246"
draw audio_hdmi.png 100x100 icon "HDMI" "#3A4246"
draw audio_headphone.png 100x100 icon "♫" "#3A4246"
draw audio_speaker.png 100x100 icon "SPK" "#3A4246"

# Status bar and stream/record states.
draw temp_green.png 48x48 dot "#00B578"
draw temp_yellow.png 48x48 dot "#E8C31A"
draw temp_orange.png 48x48 dot "#F0802A"
draw temp_red.png 48x48 dot "#E0343C"
draw stream_green.png 32x32 dot "#00B578"
draw stream_red.png 32x32 dot "#E0343C"
draw stream_yellow.png 32x32 dot "#E8C31A"
draw stream_gray.png 32x32 dot "#5C5C5C"
draw status_ip.png 48x48 icon "IP" "#3A4246"
draw status_time.png 48x48 icon "◷" "#3A4246"
draw status_stream.png 48x48 icon "▲" "#3A4246"
draw status_record.png 48x48 icon "●" "#3A4246"
draw record_icon_start.png 96x96 icon "REC" "#E0343C"
draw record_icon_stop.png 96x96 icon "■" "#999999"

# Media players.
draw Material/play_loop.png 64x64 icon "∞"
draw Material/play_loop_1.png 64x64 icon "1"
draw Material/play_no_loop.png 64x64 icon "→"

# LED-wall connection types.
for n in 1 2 3 4 5 6 7 8; do draw systemSet/conType$n.png 160x100 tile "TYPE $n"; done

# ---- views, cameras, outputs ----
# Output menu tiles.
draw output_multiview.png 110x110 icon "MV"
draw output_program.png 110x110 icon "PGM"
draw output_resolution.png 110x110 icon "RES"
draw output_stream.png 110x110 icon "LIVE"
draw output_record.png 110x110 icon "REC"
draw output_usb2.png 110x110 icon "USB2"
draw output_cloud.png 110x110 icon "SAVO"
draw output_ndi.png 110x110 icon "NDI"
# A mark on a chosen stream address, and on one not chosen.
draw stream_check_on.png 48x48 mark
draw stream_check_off.png 48x48 dot "#3A4246"
# ---- end views, cameras, outputs ----

# Application icons: one 128-pixel picture in a Windows icon and an Apple
# icon file ("icns", one "ic07" PNG entry).
icon=$(mktemp --suffix=.png)
convert -size 128x128 xc:none -fill "#00B578" -draw "roundrectangle 4,4 123,123 24,24" \
    -fill white -font "$font" -pointsize 44 -gravity center -annotate +0+0 "VX" "${png_opts[@]}" "PNG32:$icon"
convert "$icon" "${png_opts[@]}" ui/qml/VEXA.ico
python3 - "$icon" ui/qml/VEXA.icns <<'PY'
import struct, sys
png = open(sys.argv[1], "rb").read()
entry = b"ic07" + struct.pack(">I", 8 + len(png)) + png
open(sys.argv[2], "wb").write(b"icns" + struct.pack(">I", 8 + len(entry)) + entry)
PY
rm -f "$icon"
