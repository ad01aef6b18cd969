#!/usr/bin/env python3
"""Writes the catalogue fixtures and the sample profile from data/catalogue.tsv.

  data/all_keys.plr             every catalogue key once, value vS.K, comment cS.K
  data/real_profile.plr         a profile as real installs leave them (odd headers,
                                NUL bytes, unknown keys, misspelt keys, CRLF)
  data/real_profile_expected.tsv  what opening real_profile.plr must show per key
  ../../samples/Player.plr      a clean, plausible profile for new users

Run it from anywhere after the catalogue table changes; the outputs are committed.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, 'data')
SAMPLES = os.path.join(HERE, '..', '..', 'samples')
CRLF = b'\r\n'


def load_catalogue():
    sections = []  # [(name, [(index, name, type, int_min, int_max, dbl_min, dbl_max, decimals)])]
    with open(os.path.join(DATA, 'catalogue.tsv'), encoding='ascii') as f:
        for line in f:
            if line.startswith('#'):
                continue
            si, sec, ki, name, typ, imin, imax, dmin, dmax, dec = line.rstrip('\n').split('\t')
            if int(si) == len(sections):
                sections.append((sec, []))
            sections[int(si)][1].append(
                (int(ki), name, typ, int(imin), int(imax), float(dmin), float(dmax), int(dec)))
    return sections


# Values a real profile would hold for some well-known keys; the rest follow
# the key's type and range.
KNOWN = {
    ('TRACK', 'Track File'): ('Tracks\\Lakeside\\Lakeside Loop.trk', 'last track driven'),
    ('TRACK', 'Track Description'): ('Lakeside Loop, short layout', ''),
    ('TRACK', 'AI Database File'): ('Tracks\\Lakeside\\Lakeside Loop.aiw', ''),
    ('Driver', 'Profile Vehicle File'): ('Vehicles\\GT\\Team Blue\\Blue_07.veh', ''),
    ('Driver', 'Vehicle File'): ('Vehicles\\GT\\Team Blue\\Blue_07.veh', 'car of the last session'),
    ('Driver', 'Reserved Vehicle File'): ('', 'kept for the next online race'),
    ('Driver', 'Driver Name'): ('Alex Marlowe', 'shown on the timing screens'),
    ('Driver', 'Nationality'): ('Neutral', ''),
    ('Driver', 'Starting Driver'): ('0', '0 = driver #1, 1 = driver #2'),
    ('Chat', 'Quick Chat #1'): ('Good race, everyone!', ''),
    ('Chat', 'Quick Chat #2'): ('Sorry, my mistake', ''),
    ('Chat', 'Quick Chat #3'): ('Passing on the left', ''),
    ('Chat', 'Quick Chat #4'): ('Passing on the right', ''),
    ('Chat', 'Quick Chat #5'): ('Pitting this lap', ''),
    ('Chat', 'Quick Chat #6'): ('Thanks, well driven', ''),
    ('Chat', 'Quick Chat #7'): ('Lag, hold on', ''),
    ('Chat', 'Quick Chat #8'): ('Yellow flag, slow down', ''),
    ('Chat', 'Quick Chat #9'): ('Back in a minute', ''),
    ('Chat', 'Quick Chat #10'): ('GG', ''),
    ('Driving Aids', 'Data Acquisition Version'): ('2.1', ''),
    ('Driving Aids', 'Data Acquisition EXE'): ('Tools\\Telemetry\\viewer.exe', ''),
    ('Driving Aids', 'Data Acquisition File'): ('UserData\\Telemetry\\last.ld', ''),
    ('Driving Aids', 'MoTeC LogFolder'): ('UserData\\Log\\MoTeC', 'folder of the data logs'),
    ('Driving Aids', 'MoTeC Minimum Time'): ('60', 'seconds, from 20 to 3600'),
    ('Driving Aids', 'Data Acquisition Rate'): ('20', 'samples per second'),
    ('Race Conditions', 'Race Timer'): ('3600', 'seconds'),
    ('Race Conditions', 'Race Start Hour'): ('14', 'hour of day, 0 to 23'),
    ('Sound Options', 'Maximum Effects'): ('64', 'simultaneous sounds, up to 128'),
    ('Graphic Options', 'Player Livery'): ('Default', ''),
    ('Graphic Options', 'Max Visible Vehicles'): ('20', ''),
    ('Game Options', 'GDB'): ('Lakeside Loop', ''),
    ('Game Options', 'ChampGDB'): ('Lakeside Loop', ''),
    ('Game Options', 'NonChampGDB'): ('Harbour Circuit', ''),
    ('Game Options', '24HGDB'): ('Forest Ring 24h', ''),
    ('Game Options', 'DrivingSchool Lesson'): ('Braking 1', ''),
    ('Game Options', 'Vehicles Per Pit'): ('2', 'from 1 to 3'),
    ('Game Options', 'AI to AI Collision Rate'): ('4', '0 = never, 40 = always'),
    ('Multiplayer Options', 'Quick Chat #1'): ('Welcome to the server', ''),
    ('Multiplayer Options', 'Net Data Rate'): ('8000', 'bytes per second'),
    ('Multiplayer Options', 'Net Data Rate Max='): ('64000', 'upper bound, bytes per second'),
    ('Multiplayer Options', 'Max MP Players'): ('24', ''),
    ('Multiplayer Options', 'Client Port Start'): ('54297', ''),
    ('Multiplayer Options', 'Host Port Start'): ('54397', ''),
    ('Multiplayer Options', 'GDB'): ('Harbour Circuit', ''),
    ('Multiplayer Options', 'Vehicle File'): ('Blue_07', 'name only, not a path'),
    ('Multiplayer Options', 'Host IP Address'): ('192.168.1.20', ''),
    ('Multiplayer Options', 'Online Server'): ('Online\\servers.cfg', ''),
    ('Multiplayer Options', 'Online UserName'): ('amarlowe', ''),
    ('Multiplayer Options', 'Online Password'): ('', 'stored as typed; keep this file private'),
    ('Options', 'Key Repeat Rate'): ('12', 'repeats per second'),
}

TYPE_COMMENTS = {
    'B': '0 = off, 1 = on; read when the next session starts',
    'T': 'text, shown as typed; keep it short, long texts are cut in game',
    'F': 'file, relative to the install folder, e.g. UserData\\x.dat',
    'X': 'fixed choices: 0 = first, 1 = second, and so on; others are ignored',
    'P': 'folder, relative to the install folder; created when missing',
}


def type_comment(key):
    index, name, typ, imin, imax, dmin, dmax, dec = key
    if typ == 'W':
        return 'whole number, %d to %d, "%d" = lowest; values outside are clamped' % (
            imin, imax, imin)
    if typ == 'D':
        return 'decimal, %g to %g with %d places, "%g" = lowest; more places are cut' % (
            dmin, dmax, dec, dmin)
    return TYPE_COMMENTS[typ]


def plausible(section, key, seq):
    """(value, comment) for a catalogue key; seq makes neighbours differ."""
    index, name, typ, imin, imax, dmin, dmax, dec = key
    if (section, name) in KNOWN:
        value, comment = KNOWN[(section, name)]
        return value, comment or type_comment(key)
    comment = type_comment(key)
    if name.startswith('Control - '):
        return '(0, %d)' % (16 + seq % 80), '(device, button or key code); "(0, 0)" = unassigned'
    if typ == 'B':
        return str((seq * 7 + index) % 2), comment
    if typ in 'WX':
        span = imax - imin + 1
        return str(imin + (seq * 5 + index) % span), comment
    if typ == 'D':
        step = (seq * 37 + index * 11) % 101 / 100.0
        value = dmin + (dmax - dmin) * step
        return '%.*f' % (min(dec, 5), value), comment
    if typ == 'T':
        return '%s %d' % (name.split(' ')[-1], seq % 9 + 1), comment
    if typ == 'F':
        return 'UserData\\%s.dat' % name.replace(' ', ''), comment
    return 'UserData\\%s' % name.replace(' ', ''), comment


def spelt(name):
    """A name ending in '=' ("Net Data Rate Max=") stands in files without it."""
    return name.rstrip('=')


def key_line(name, value, comment, quoted=True):
    name = spelt(name)
    text = '%s="%s"' % (name, value) if quoted else '%s=%s' % (name, value)
    if comment:
        text += ' // ' + comment
    return text


def expected_of(value, comment, quoted=True):
    """What the model shows for a line written by key_line: the blank before
    the comment belongs to the line, not to the value."""
    assert '//' not in value and '"' not in value and not comment.endswith('"')
    if comment:
        return value, ' ' + comment
    return value, ''


def write(path, lines):
    with open(path, 'wb') as f:
        for line in lines:
            f.write(line.encode('latin-1') + CRLF)


def all_keys(sections):
    lines = ['; every catalogue key once, each with its own value']
    for si, (sec, keys) in enumerate(sections):
        lines.append('[%s]' % sec)
        for key in keys:
            lines.append('%s="v%d.%d"//c%d.%d' % (spelt(key[1]), si, key[0], si, key[0]))
    write(os.path.join(DATA, 'all_keys.plr'), lines)


def sample(sections):
    lines = ['// Player profile', '']
    seq = 0
    for sec, keys in sections:
        lines.append('[%s]' % sec)
        for key in keys:
            value, comment = plausible(sec, key, seq)
            lines.append(key_line(key[1], value, comment))
            seq += 1
        lines.append('')
    os.makedirs(SAMPLES, exist_ok=True)
    write(os.path.join(SAMPLES, 'Player.plr'), lines)


# The real-profile fixture: how each section's header is spelt, catalogue keys
# the file spells otherwise (so they are absent), and unknown keys to insert
# after a given catalogue key (None: at the start of the section).
HEADERS = {
    'TRACK': '[ TRACK ]',
    'Driver': '[ DRIVER ]',
    'Chat': '[ CHAT ]',
    'Driving Aids': '[ DRIVING AIDS ]',
    'Mechanical Failures': '[ mechanical failures ]',
    'Race Conditions': '[ Race Conditions ]',
    'Sound Options': '[SOUND OPTIONS]',
    'Graphic Options': '[ Graphic Options ]',
    'Game Options': '[ GAME OPTIONS ]',
    'Multiplayer Options': '[ MULTIPLAYER OPTIONS ]',
    'Options': '[OPTIONS]',
    'Controls': '[ CONTROLS ]',
}
RESPELT = {
    ('Sound Options', 'Public Address Shap'): 'Public Address Shape',
    ('Sound Options', 'Helicopter Shap'): 'Helicopter Shape',
}
UNKNOWN = {
    ('Driver', None): ['Player Nick="Alex" // short name, used online'],
    ('Chat', None): ['Chat Font Size="12" // points, 8 = small, 16 = large'],
    ('Chat', 'Quick Chat #10'): [
        'Quick Chat #11="Blue flag, let me by" // not offered by the game, kept anyway',
        'Quick Chat #12="See you next race"',
        'Chat Log (Saved)="1" // write chat to UserData\\Log\\chat.txt',
        'Chat.Colour="255,255,255" // r,g,b',
    ],
    ('Mechanical Failures', 'MULTI Failure Rate'): ['RPLAY Failure Rate="1" // replays keep their own'],
    ('Race Conditions', 'Time Scale Factor'): ['ENDUR Weather="2" // "2" = changing'],
    ('Graphic Options', 'Look Up/Down Angle'): ['Look Left/Right Angle="0.20000" // radians'],
    ('Graphic Options', 'Ghost max alpha value'): [
        '3D Mirrors="1" // 1 = rendered, 0 = flat',
        'Display Gamma 1.2="0" // legacy, unused',
    ],
    ('Game Options', '24H Index'): ['48H Index="0"'],
    ('Multiplayer Options', 'Yaw + Rotate Extrapolation'): [
        'Roll + Yaw Extrapolation="0.50000" // unknown to the editor'],
    ('Controls', 'Axis [02, 07] Center'): ['Axis [03, 00] Dead Zone="0.05000" // fourth device'],
    ('Controls', 'FFB Joy[02] Axis[07] Spring Coefficient Neg'): [
        'FFB Joy[03] Axis[00] Spring Saturation Pos="1.00000"',
        'Steering Wheel Range (deg)="900" // lock to lock, [180, 1080]',
    ],
}
# Keys written without quotes, and keys written without a comment.
UNQUOTED = {('Race Conditions', 'Race Timer'), ('Graphic Options', 'HUD'),
            ('Controls', 'Options Num Controls')}
NO_COMMENT = {('Driver', 'Nationality'), ('Game Options', 'GDB'), ('Controls', 'FFB Gain')}


def real_profile(sections):
    lines = ['//Velkin profile 1.0\0\0\0\0 binary tail of an old writer',
             '// Keep a copy before editing by hand.',
             '']
    expected = ['# section_index\tkey_index\tline\tvalue\tcomment']
    seq = 0
    for si, (sec, keys) in enumerate(sections):
        lines.append(HEADERS[sec])
        lines.extend(UNKNOWN.get((sec, None), []))
        for key in keys:
            name = key[1]
            value, comment = plausible(sec, key, seq)
            seq += 1
            quoted = (sec, name) not in UNQUOTED
            if (sec, name) in NO_COMMENT:
                comment = ''
            if (sec, name) in RESPELT:
                lines.append(key_line(RESPELT[(sec, name)], value, comment, quoted))
                expected.append('%d\t%d\t0\t\t' % (si, key[0]))
            else:
                lines.append(key_line(name, value, comment, quoted))
                shown_value, shown_comment = expected_of(value, comment, quoted)
                expected.append('%d\t%d\t%d\t%s\t%s' % (si, key[0], len(lines), shown_value,
                                                         shown_comment))
            lines.extend(UNKNOWN.get((sec, name), []))
        lines.append('')
        if sec == 'Multiplayer Options':
            lines += ['[ Dedicated Server ]', 'Max Clients="20" // not a catalogue section', '']
    write(os.path.join(DATA, 'real_profile.plr'), lines)
    with open(os.path.join(DATA, 'real_profile_expected.tsv'), 'wb') as f:
        f.write(('\n'.join(expected) + '\n').encode('latin-1'))


def main():
    sections = load_catalogue()
    all_keys(sections)
    sample(sections)
    real_profile(sections)


if __name__ == '__main__':
    main()
