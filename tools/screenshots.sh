#!/bin/sh
# Screenshots of every page of the terminal, to review the windows without a screen at hand.
#   tools/screenshots.sh [DIR]        PNG files into DIR (default: screenshots/)
# Builds the terminal (preset dev, or the build folder in ORVANTA_BUILD_DIR), generates a small
# event with orvanta-cli, and starts the terminal under Xvfb on the virtual station with the
# hidden option --screenshots DIR: it opens the event, grabs each page maximised on a 1366x768,
# a 1024x600, an 800x1280 and a 1080x1920 screen and at the least window sizes 1000x600 and
# 600x1000, every dialog of the competitors page and the path dialog as each opens on that
# screen (with and without its keyboard), the hardware,
# competitors and settings pages also with the on-screen keyboard, the set-up count-down, a new course in the
# course editor and its start in the control point editor, the competitor editor over the
# competitors page on its first competitor (at each of the four sizes), the latecomers dialog over the start
# page, the question after a save met fields another terminal changed too and the editor saying
# its competitor was changed elsewhere (at 1366x768 and 1024x600), and the big start clock on a
# 1920x1080 and a 1080x1920 second screen (a start time whose numbers it lists and the fullest
# one), the three vacancy windows, and on a 1366x768 and a 1024x600 screen the competitors page
# with rows another terminal just changed and the settings page with an edit not yet in the
# file, the finish desk's decision window in each of its forms (finish-WxH-*.png), the finish
# page after an OK read, a mispunch and a card nobody has, with a ticket asked for and no printer,
# and the question before the results go out (at 1366x768 and 1024x600), then
# exits. Then
# the same again into DIR/event800 on an event of realistic size (800 competitors, 20 classes,
# 60 clubs). The user's own settings are not touched (a temporary home is used).
set -e
cd "$(dirname "$0")/.."
OUT=${1:-screenshots}
tools/deps.sh

if [ -n "${ORVANTA_BUILD_DIR:-}" ]; then
    BUILD=$ORVANTA_BUILD_DIR
else
    BUILD=build/dev
    cmake --preset dev >/dev/null
fi
cmake --build "$BUILD" --target orvanta-terminal orvanta-cli
BIN=$BUILD/bin

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The event: a dozen competitors in three classes, starting a minute apart from 10:00.
DB="$WORK/Demo.riridur"
: >"$DB"
while IFS=';' read -r number class surname name team region born start; do
    "$BIN/orvanta-cli" add "$DB" NUMBER="$number" CLASS="$class" SURNAME="$surname" \
        NAME="$name" TEAM="$team" REGION="$region" BORNYEAR="$born" START="$start" >/dev/null
done <<'EVENT'
101;М21;Иванов;Пётр;Азимут;Москва;1990;10:00:00
102;М21;Смирнов;Алексей;Кварц;Тверь;1988;10:01:00
103;М21;Кузнецов;Илья;Азимут;Москва;1995;10:02:00
104;М21;Попов;Дмитрий;Лесная тропа;Казань;1992;10:03:00
201;Ж21;Соколова;Анна;Кварц;Тверь;1994;10:00:00
202;Ж21;Лебедева;Мария;Азимут;Москва;1991;10:01:00
203;Ж21;Новикова;Ольга;Лесная тропа;Казань;1997;10:02:00
301;M35;Morozov;Sergei;North Trail;Pskov;1984;10:04:00
302;M35;Volkov;Andrei;Kvarts;Tver;1986;10:05:00
303;M35;Fedorov;Nikolai;Azimut;Moskva;1983;10:06:00
304;M35;Egorov;Pavel;North Trail;Pskov;1985;10:07:00
305;M35;Orlov;Ivan;Kvarts;Tver;1982;10:08:00
EVENT
# Its courses, as a course-setting program gives them.
"$BIN/orvanta-cli" courses "$DB" --import tests/courses/fixtures/coursedata.xml >/dev/null

# The terminal opens the last database on the last page, as after an ordinary restart.
printf '[General]\nFileName=%s\nPage=4\n' "$DB" >"$XDG_CONFIG_HOME/Orvanta.conf"

mkdir -p "$OUT"
OUT_ABS=$(cd "$OUT" && pwd)
xvfb-run -a -s "-screen 0 1920x1920x24" \
    "$BIN/orvanta-terminal" --virtual-station --screenshots "$OUT_ABS" "$DB"

# The same pages on an event of realistic size: 800 competitors in 20 classes from 60 clubs,
# about one in 25 of them a vacancy (no surname),
# written straight into a database file (a compacted journal of one day). The clubs are twenty
# names alone or with one of two towns.
BIG="$WORK/Big.riridur"
awk 'BEGIN {
    srand(20261221)
    split("Иванов Смирнов Кузнецов Попов Васильев Петров Соколов Михайлов Новиков Фёдоров Морозов Волков Алексеев Лебедев Семёнов Егоров Павлов Козлов Степанов Николаев Орлов Андреев Макаров Никитин Захаров Константинопольский", sur, " ")
    split("Александр Дмитрий Максим Сергей Андрей Алексей Артём Илья Кирилл Михаил Никита Матвей Роман Егор Арсений Иван Денис Евгений Тимофей Владислав", men, " ")
    split("Анна Мария Елена Ольга Наталья Татьяна Ирина Екатерина Светлана Юлия Дарья Алина Ксения Полина Виктория Софья Варвара Вера Зоя Любовь", women, " ")
    n = split("М10 Ж10 М12 Ж12 М14 Ж14 М16 Ж16 М18 Ж18 М21 Ж21 М35 Ж35 М45 Ж45 М55 Ж55 М65 Ж65", cls, " ")
    split("Азимут Вертикаль Ориент Маршрут Спартак Динамо Турист Горизонт Меридиан Тайга Компас Кварц Север Юность Старт Лидер Восход Радуга Пеленг Легенда", c1, " ")
    split("Тверь Псков", c2, " ")
    split("1р 2р 3р КМС МС б/р", q, " ")
    printf "\357\273\277h000000\tv5.01\t1\t1\t0\tDirector\tSecretary\r\n"
    printf "t000000\tЧемпионат области\r\nu000001\tСпринт\t01.05\tПарк\t\r\n"
    for (i = 0; i < 800; i++) {
        k = int(rand() * n) + 1
        c = cls[k]
        female = c ~ /^Ж/
        s = sur[int(rand() * 26) + 1]
        if (female && !sub(/ий$/, "ая", s)) s = s "а"
        if (rand() < 0.04) s = " "
        name = female ? women[int(rand() * 20) + 1] : men[int(rand() * 20) + 1]
        if (s == " ") name = " "
        j = int(rand() * 60)
        club = c1[j % 20 + 1]
        if (j >= 20) club = club " " c2[int(j / 20)]
        year = 1950 + int(rand() * 66)
        start = 600 + int(rand() * 180)
        group = rand() < 0.3 ? " " : int(rand() * 30) + 1
        printf "c%06d\t%d\t%s\t%s\t%s\t%s\t \t%d\t%s\t \t500\t \t \t \t \t \t \t%02d:%02d:00\t%s\t \t \r\n", i, 101 + i, c, s, name, club, year, q[int(rand() * 6) + 1], int(start / 60), start % 60, group
    }
}' >"$BIG"
mkdir -p "$OUT_ABS/event800"
printf '[General]\nFileName=%s\nPage=4\n' "$BIG" >"$XDG_CONFIG_HOME/Orvanta.conf"
xvfb-run -a -s "-screen 0 1920x1920x24" \
    "$BIN/orvanta-terminal" --virtual-station --screenshots "$OUT_ABS/event800" "$BIG"

count=$(find "$OUT_ABS" -name '*.png' | wc -l)
echo "$count screenshots in $OUT"
[ "$count" -gt 0 ]
