#!/usr/bin/env bash
# Writes the seed corpora under fuzz/corpus/<target>/: a handful of tiny valid inputs per
# target, all made here (text by hand, pictures by ffmpeg, archives by libzip's ziptool),
# so no sample file comes from elsewhere. The seeds are committed; run this again only to
# change them (the archives differ by their stored times on each run).
set -euo pipefail
cd "$(dirname "$0")"
c=corpus
rm -rf "$c"
mkdir -p "$c"/{html_layout_fuzz,script_fuzz,zip_fuzz,bitmap_fuzz,json_fuzz,form_fuzz,obj_fuzz}

# HTML: four parameter bytes (width, text size, line spacing, bold face), then the HTML.
h=$c/html_layout_fuzz
printf 'P\x10\x0a\x01Hello <b>world</b>' >"$h/bold"
printf '\x20\x0c\x0c\x01<p>One</p><p>Two<br>lines &amp; more &#x263A; &eacute;</p>' >"$h/paragraphs"
printf '\x01\x30\x0a\x00Averyveryverylongwordthatmustbreak' >"$h/narrow"
printf '\x80\x14\x0f\x01<strong>T\xc3\xa4na</strong> <!-- note --> <i>kept</i> &nbsp;x' >"$h/comment"

s=$c/script_fuzz
printf 'wait 100\nframes 3\ntap 10 20\n' >"$s/touches"
printf 'drag 1 2 3 4 100\npinch 1 2 3 4 5 6 7 8 200\n# comment\nback\n' >"$s/gestures"
printf 'key 13 a\ntext h\xc3\xa9llo # kept\nscreenshot out.png\nexpect-log READY\n' >"$s/text"
printf 'size 480 854\npause\nresume\nsensor accelerometer 0 9.8 0\ntree t.txt\nlog l.txt\n' >"$s/state"

z=$c/zip_fuzz
tmp=$(mktemp -d)
ziptool -n "$tmp/one.zip" add a.txt hello >/dev/null
ziptool -n "$tmp/two.zip" add_dir d/ add d/b.json '{"k":1}' add c.txt 'some text some text some text' \
  set_file_compression 2 deflate 9 >/dev/null
ziptool -n "$tmp/stored.zip" add x.bin 0123456789 set_file_compression 0 store 0 >/dev/null
cp "$tmp/one.zip" "$tmp/two.zip" "$tmp/stored.zip" "$z/"
# Packed form (zip_fuzz.cpp): 'Z', entry count, then per entry name length, name, deflate
# flag, contents length, contents.
printf 'Z\x02\x05a.txt\x00\x05hello\x08d/b.json\x01\x07{"k":1}' >"$z/packed_two"
printf 'Z\x01\x09img/x.png\x01\x20aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' >"$z/packed_deflate"

b=$c/bitmap_fuzz
ffmpeg -loglevel error -f lavfi -i color=c=red:s=2x2 -frames:v 1 "$tmp/rgb.png"
ffmpeg -loglevel error -f lavfi -i color=c=blue@0.5:s=3x1,format=rgba -frames:v 1 "$tmp/rgba.png"
ffmpeg -loglevel error -f lavfi -i color=c=gray:s=1x1,format=gray -frames:v 1 "$tmp/gray.png"
ffmpeg -loglevel error -f lavfi -i testsrc=s=8x8 -frames:v 1 -q:v 5 "$tmp/small.jpg"
ffmpeg -loglevel error -f lavfi -i color=c=green:s=4x2,format=gray -frames:v 1 "$tmp/gray.jpg"
cp "$tmp"/*.png "$tmp"/*.jpg "$b/"
rm -rf "$tmp"

j=$c/json_fuzz
printf '{"id":"a1","title":"Gate 4","enabled":true,"time":12.5,"items":[1,2,{"url":"x"}]}' >"$j/record"
printf '[{"id":1},{"id":"2"},null,"s",-1e308,0.5]' >"$j/array"
printf '{"t":"\\u00e4\\ud83d\\ude00\\n","n":null,"e":{},"a":[]}' >"$j/escapes"
printf '"just text"' >"$j/scalar"

# Form: the byte layout form_fuzz.cpp reads (entry count, key length, key, kind, value).
f=$c/form_fuzz
printf '\x02\x03key\x01\x05a b&c\x01k\x03\x05' >"$f/text_and_number"
printf '\x01\x03top\x05\x02\x01a\x01\x02x\n\x01b\x00' >"$f/nested"
printf '\x01\x01n\x02\x00\x00\x00\x00\x00\x00\xf8\x7f' >"$f/nan"

o=$c/obj_fuzz
printf 'o tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' >"$o/triangle"
printf 'mtllib model.mtl\nusemtl skin\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1 4/4/1\n' >"$o/textured_quad"
printf 'mtllib model.mtl\nusemtl m\ng a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n\0newmtl m\nKd 0.5 0.5 0.5\nmap_Kd t.png\n' >"$o/own_mtl"
printf 'v 0 0 0 1\nvw 0 0 1.0\nl 1 1\np 1\ns off\n' >"$o/weights"
