// The fields and choices of the page, in the order they show. Each has the key the engine
// (Binding.cpp) and the stored settings know it by, its label, its default, the command line's
// option that sets the same thing (a flag: given only when on), and a hint. A new one takes a line here and one in Binding.cpp.
'use strict';

const TornalineFields = [
  { group: 'Profile information', key: 'totalAngle', label: 'Total angle (degrees)', default: '360',
    option: '--total-angle', hint: 'Total angle to be profiled (degrees)' },
  { group: 'Profile information', key: 'stepAngle', label: 'Angular Step (Degrees)', default: '5',
    option: '--step-angle', hint: 'Maximum angle subtended by a segment around the arc centre (degrees)' },
  { group: 'General Information', key: 'clearance', label: 'Z value of Clearance Plane (mm)', default: '10.0',
    option: '--clearance', hint: 'Z of the clearance plane, above the highest point of the profile' },
  { group: 'General Information', key: 'header', label: 'G Code Header', default: '', option: '--header',
    hint: 'One G-code line near the top of the output (for example F300)', wide: true },
  { group: 'General Information', key: 'footer', label: 'G Code Footer', default: 'M2', option: '--footer',
    hint: 'One G-code line at the end of the output', wide: true },
  { group: 'Stock (optional)', key: 'stockDiameter', label: 'Stock diameter (mm)', default: '',
    option: '--stock-diameter',
    hint: 'Diameter of the blank: Z 0 is then the rotary axis and Y the part\'s radius; a profile outside it is refused' },
  { group: 'Stock (optional)', key: 'roughingDepth', label: 'Roughing depth per layer (mm)', default: '',
    option: '--roughing-depth', hint: 'Cuts the stock away in layers this deep before the profile; empty or 0 for none' },
  { group: 'Stock (optional)', key: 'stepover', label: 'Stepover at the surface (mm)', default: '',
    option: '--stepover',
    hint: 'Distance between passes at the stock surface, in place of the angular step: 360 x stepover / (pi x diameter)' },
  { group: 'Tool', key: 'toolDiameter', label: 'Tool diameter (mm)', default: '', option: '--tool-diameter',
    hint: 'Diameter of the cutter chosen below' },
  { group: 'Tool', key: 'toolAngle', label: 'V-bit angle (degrees)', default: '', option: '--tool-angle',
    hint: 'Included angle of the V-bit, above 0 and below 180; empty for 90' },
  { group: 'Tool', key: 'scallop', label: 'Scallop height (mm)', default: '', option: '--scallop',
    hint: 'The highest ridge left between passes, in place of the angular step and the stepover: the largest step ' +
      'whose scallop stays at or under it for the tool on the part\'s largest radius; needs a tool' },
];

// Choices: a check box (on and off words) or a list of (word, label) pairs.
const TornalineChoices = [
  { key: 'reading', label: 'Read as CAM output (modal moves, R arcs, relative I J, ; comments)', default: 'exact',
    option: '--reading', check: { on: 'cam', off: 'exact' },
    hint: 'For fragments written by a CAM program: a line of axis words goes on with the last G0 to G3, words may ' +
      'run together (G1X2Y3), I and J are relative to the arc\'s start until the file says G90.1, R arcs are ' +
      'worked out, ";" starts a comment, and % and $ lines are passed over. Leave it off for the exact reading.' },
  { key: 'dialect', label: 'Controller', default: 'linuxcnc', option: '--dialect',
    words: [['linuxcnc', 'LinuxCNC / Mach'], ['grbl', 'grbl family (grblHAL, FluidNC)'],
      ['grbl-y', 'grbl 1.1, rotary on the Y port']],
    hint: 'LinuxCNC / Mach: absolute arc centres (G90.1), path modes and offsets written back, scaling put into the ' +
      'coordinates (LinuxCNC has no G51). grbl ' +
      'family: arc centres relative to the arc\'s start (G91.1); lines grbl refuses (G61, G64, G50 to G52, G92, ' +
      'M48, M49, lone P and R) are left out and listed as findings. grbl 1.1 on the Y port: the grbl family\'s ' +
      'output with every angle written as a Y word in degrees.' },
  { key: 'rotaryAxis', label: 'Rotary axis', default: 'A', option: '--rotary-axis', words: [['A', 'A'], ['B', 'B']],
    hint: 'The rotary axis\'s letter (grbl 1.1 on the Y port always writes Y)' },
  { key: 'reverseRotary', label: 'Reversed', default: 'no', option: '--reverse-rotary', flag: true,
    check: { on: 'yes', off: 'no' }, hint: 'Every angle written negated, for a rotary that turns the other way' },
  { key: 'unwind', label: 'Unwind at the end', default: 'no', option: '--unwind', flag: true,
    check: { on: 'yes', off: 'no' }, hint: 'Back to angle 0 at the clearance plane after the last pass' },
  { key: 'tool', label: 'Tool', default: 'none', option: '--tool',
    words: [['none', 'None (the fragment is the tip\'s path)'], ['flat', 'Flat end mill'], ['ball', 'Ball end mill'],
      ['v', 'V-bit']],
    hint: 'The cutter. With one, the findings say how far it would cut into the fragment read as the part\'s outline' },
  { key: 'outline', label: 'The fragment draws the part\'s outline', default: 'no', option: '--outline', flag: true,
    check: { on: 'yes', off: 'no' },
    hint: 'The fragment\'s feed moves are the part\'s outline (Y the radius): the tool\'s tip follows the path that ' +
      'keeps the whole tool on or above it. Needs a tool.' },
];

if (typeof module !== 'undefined') module.exports = { TornalineFields, TornalineChoices };
