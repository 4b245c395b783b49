// What the symbol library holds: six groups in the order the SYMBOLS tool
// lists them, each symbol with its directory name (at most 10 characters)
// and where its drawing comes from:
//   tabler: an outline icon of the @tabler/icons set (24 x 24 units);
//   hershey: [[face, character, dx, dy], ...], glyphs of the Hershey faces
//     placed in the face's units, optionally with svg paths added;
//   svg: path data of our own, in the units of the group.
'use strict';

const g = (face, c, dx = 0, dy = 0) => [face, c, dx, dy];

// Notes are built from the face's note heads with stems and flags of our own.
const STEM = 'M5 0V-30';
const FLAG = 'M5 -30c1 6 9 9 7 18';
const FLAG2 = 'M5 -23c1 6 9 9 7 18';

const GREEK = [
  ['alpha', 'a'], ['beta', 'b'], ['gamma', 'g'], ['delta', 'd'], ['epsilon', 'e'], ['zeta', 'z'],
  ['eta', 'h'], ['theta', 'q'], ['lambda', 'l'], ['mu', 'm'], ['xi', 'x'], ['pi', 'p'], ['rho', 'r'],
  ['sigma', 's'], ['tau', 't'], ['phi', 'f'], ['chi', 'c'], ['psi', 'y'], ['omega', 'w'],
  ['Gamma', 'G'], ['Delta', 'D'], ['Theta', 'Q'], ['Lambda', 'L'], ['Pi', 'P'], ['Sigma', 'S'],
  ['Phi', 'F'], ['Psi', 'Y'], ['Omega', 'W'],
].map(([name, c]) => ({ name, hershey: [g('timesg', c)] }));

const ZODIAC = [
  ['Aries', '@'], ['Taurus', '['], ['Gemini', ']'], ['Cancer', '^'], ['Leo', '_'], ['Virgo', '`'],
  ['Scorpio', '{'], ['Sagittar.', '|'], ['Capricorn', '}'], ['Aquarius', '~'], ['Pisces', '!'],
].map(([name, c]) => ({ name, hershey: [g('astrology', c)] }));
const LIBRA = { name: 'Libra', hershey: [], svg: ['M-10 6H10M-10 1H-5A5 5 0 0 1 5 1H10', 'M-10 5H10'] };

const PLANETS = [
  ['Sun', '#'], ['Moon', ';'], ['Mercury', '$'], ['Venus', '%'], ['Earth', '&'], ['Mars', "'"],
  ['Jupiter', '*'], ['Saturn', '+'], ['Uranus', '-'], ['Neptune', '/'], ['Pluto', ':'], ['comet', '<'],
].map(([name, c]) => ({ name, hershey: [g('astrology', c)] }));

const MUSIC = [
  { name: 'G clef', hershey: [g('music', ';')] },
  { name: 'F clef', hershey: [g('music', '<')] },
  { name: 'C clef', hershey: [g('music', '>'), g('music', '?', 20)] },
  { name: 'whole note', hershey: [g('music', '$')] },
  { name: 'half note', hershey: [g('music', '%', -1)], svg: ['M5 -1V-30'] },
  { name: '1/4 note', hershey: [g('music', '&')], svg: [STEM] },
  { name: '1/8 note', hershey: [g('music', '&')], svg: [STEM, FLAG] },
  { name: '1/16 note', hershey: [g('music', '&')], svg: [STEM, FLAG, FLAG2] },
  { name: 'sharp', hershey: [g('music', "'")] },
  { name: 'flat', hershey: [g('music', ')')] },
  { name: 'natural', hershey: [g('music', '(')] },
  { name: 'whole rest', hershey: [g('music', '*')] },
  { name: '1/4 rest', hershey: [g('music', '.')] },
  { name: '1/8 rest', hershey: [g('music', '-')] },
];

const MATH = [
  ['integral', 'p'], ['sum', ';'], ['product', ':'], ['root', 'c'], ['infinity', '_'], ['partial', 'm'],
  ['nabla', 'n'], ['plus-minus', '!'], ['times', '#'], ['divide', 'x'], ['not equal', '?'],
  ['less eq.', '&'], ['greater eq', "'"], ['identical', '@'], ['proportion', '^'], ['element of', 'h'],
  ['subset', 'd'], ['union', 'e'], ['intersect', 'g'], ['exists', 'v'], ['angle', '|'],
  ['perpendic.', 'z'], ['parallel', 'y'], ['therefore', '~'], ['aleph', 'w'], ['degree', '`'],
].map(([name, c]) => ({ name, hershey: [g('mathupp', c)] }));

const tabler = (list) => list.map(([name, icon]) => ({ name, tabler: icon }));

const SIGNS = tabler([
  ['warning', 'alert-triangle'], ['no entry', 'ban'], ['info', 'info-circle'], ['question', 'help-circle'],
  ['stop sign', 'alert-octagon'], ['ok', 'circle-check'], ['cancel', 'circle-x'], ['check', 'check'],
  ['cross', 'x'], ['recycle', 'recycle'], ['radioactiv', 'radioactive'], ['biohazard', 'biohazard'],
  ['peace', 'peace'], ['yin yang', 'yin-yang'], ['heart', 'heart'], ['star', 'star'], ['home', 'home'],
  ['mail', 'mail'], ['telephone', 'phone'], ['lock', 'lock'], ['key', 'key'], ['idea', 'bulb'],
  ['clock', 'clock'], ['flag', 'flag'], ['wheelchair', 'wheelchair'], ['first aid', 'first-aid-kit'],
  ['medical', 'medical-cross'], ['parking', 'parking'], ['no smoking', 'smoking-no'], ['fire', 'flame'],
  ['lightning', 'bolt'], ['wireless', 'wifi'], ['power', 'power'], ['waste bin', 'trash'],
  ['search', 'search'], ['settings', 'settings'], ['man', 'man'], ['woman', 'woman'],
  ['traffic lt', 'traffic-lights'], ['signpost', 'direction-sign'], ['road sign', 'road-sign'],
  ['arrow', 'arrow-big-right'], ['turn back', 'arrow-back-up'], ['stop hand', 'hand-stop'],
  ['thumbs up', 'thumb-up'], ['smile', 'mood-smile'], ['sad', 'mood-sad'], ['copyright', 'copyright'],
  ['dollar', 'currency-dollar'], ['euro', 'currency-euro'], ['pound', 'currency-pound'], ['at sign', 'at'],
  ['music', 'music'], ['skull', 'skull'], ['stairs', 'stairs'], ['world', 'world'],
]);

// Animals the icon set lacks, drawn in its style on its 24 x 24 grid.
const OWN_ANIMALS = [
  { name: 'bird', svg: ['M3 14c2 4 6 6 10 6c5 0 8 -3 8 -8c0 -3 -2 -5 -5 -5c-3 0 -5 2 -5 5c-3 0 -6 1 -8 2z', 'M21 10l2 1l-2 1', 'M9 14c2 2 5 2 7 0', 'M17 9.5h.01', 'M11 20l-1 3', 'M14 20l0 3'] },
  { name: 'duck', svg: ['M4 13c0 5 4 8 9 8s8 -3 8 -7c0 -2 -2 -3 -4 -3h-1c1 -1 1 -2 1 -3a3.5 3.5 0 0 0 -7 0c0 2 1 3 2 4c-3 0 -5 1 -8 1z', 'M16 5.5h3l-2 1.5', 'M8 15c2 2 5 2 7 0', 'M13.5 6h.01'] },
  { name: 'turtle', svg: ['M3 16a8 7 0 0 1 16 0z', 'M19 14.5c1 -3 4 -3 4 -1s-1 2.5 -4 2.5', 'M6 16l-1 3h2l1 -3', 'M14 16l1 3h2l-1 -3', 'M3 16l-2 1', 'M7 10l2 2h4l2 -2', 'M9 12l-2 4', 'M13 12l2 4', 'M21.5 13.5h.01'] },
  { name: 'rabbit', svg: ['M9 10c-2 -3 -2 -8 0 -8s2 5 1 8', 'M14 10c1 -3 2 -8 4 -8s0 5 -2 8', 'M7 15a5 4.5 0 1 1 10 0a5 4.5 0 1 1 -10 0', 'M8 18c-2 1 -3 3 -2 4h12c1 -1 0 -3 -2 -4', 'M10 14h.01', 'M14 14h.01', 'M11.5 16.5h1'] },
  { name: 'owl', svg: ['M5 4l2 3c1 -1 3 -1 5 -1s4 0 5 1l2 -3v10c0 5 -3 8 -7 8s-7 -3 -7 -8z', 'M6 10.5a3 3 0 1 0 6 0a3 3 0 1 0 -6 0', 'M12 10.5a3 3 0 1 0 6 0a3 3 0 1 0 -6 0', 'M11 14l1 2l1 -2', 'M9 10.5h.01', 'M15 10.5h.01', 'M9 19l3 -2l3 2'] },
  { name: 'snake', svg: ['M1 20c2 -3 4 -3 6 0s4 3 6 0s4 -3 5 -7c1 -3 0 -5 -1 -6', 'M16 7c0 -2 2 -4 4 -3s2 3 0 4c-1 1 -3 1 -4 -1z', 'M21.5 6l2 -1M21.5 6l2 1', 'M18.5 5.5h.01'] },
];

const ANIMALS = tabler([
  ['cat', 'cat'], ['dog', 'dog'], ['horse', 'horse'], ['pig', 'pig'], ['deer', 'deer'], ['fish', 'fish'],
  ['butterfly', 'butterfly'], ['beetle', 'bug'], ['spider', 'spider'], ['snail', 'snail'], ['bat', 'bat'],
  ['dragon', 'dragon'], ['canary', 'canary'],
]).concat(OWN_ANIMALS, tabler([
  ['paw print', 'paw'], ['feather', 'feather'], ['fish bone', 'fish-bone'], ['rocking hs', 'horse-toy'],
  ['piggy bank', 'pig-money'], ['egg', 'egg'], ['bone', 'bone'],
]));

const EQUIPMENT = tabler([
  ['car', 'car'], ['bus', 'bus'], ['truck', 'truck'], ['train', 'train'], ['aeroplane', 'plane'],
  ['helicopter', 'helicopter'], ['ship', 'ship'], ['sailboat', 'sailboat'], ['ferry', 'ferry'],
  ['submarine', 'submarine'], ['bicycle', 'bike'], ['motorbike', 'motorbike'], ['scooter', 'scooter'],
  ['tractor', 'tractor'], ['bulldozer', 'bulldozer'], ['forklift', 'forklift'], ['crane car', 'car-crane'],
  ['ambulance', 'ambulance'], ['fire truck', 'firetruck'], ['camper', 'camper'], ['caravan', 'caravan'],
  ['tank', 'tank'], ['rocket', 'rocket'], ['zeppelin', 'zeppelin'], ['balloon', 'air-balloon'],
  ['computer', 'device-desktop'], ['laptop', 'device-laptop'], ['printer', 'printer'], ['keyboard', 'keyboard'],
  ['mouse', 'mouse'], ['telephone', 'device-mobile'], ['television', 'device-tv'], ['radio', 'radio'],
  ['camera', 'camera'], ['headphones', 'headphones'], ['microphone', 'microphone'], ['microscope', 'microscope'],
  ['telescope', 'telescope'], ['satellite', 'satellite'], ['robot', 'robot'], ['hammer', 'hammer'],
  ['wrench', 'tool'], ['scissors', 'scissors'], ['ruler', 'ruler'], ['pencil', 'pencil'], ['brush', 'brush'],
  ['lamp', 'lamp'], ['plug', 'plug'], ['battery', 'battery'],
]);

const PICTURES = tabler([
  ['house', 'building-cottage'], ['office', 'building'], ['castle', 'building-castle'], ['church', 'building-church'],
  ['lighthouse', 'building-lighthouse'], ['windmill', 'windmill'], ['tent', 'tent'], ['tree', 'tree'],
  ['fir tree', 'christmas-tree'], ['flower', 'flower'], ['plant', 'plant'], ['leaf', 'leaf'],
  ['cactus', 'cactus'], ['mushroom', 'mushroom'], ['sun', 'sun'], ['moon', 'moon'], ['cloud', 'cloud'],
  ['umbrella', 'umbrella'], ['snowflake', 'snowflake'], ['snowman', 'snowman'], ['mountain', 'mountain'],
  ['apple', 'apple'], ['carrot', 'carrot'], ['cake', 'cake'], ['pizza', 'pizza'], ['ice cream', 'ice-cream'],
  ['coffee', 'coffee'], ['teapot', 'teapot'], ['wine glass', 'glass-full'], ['bottle', 'bottle'],
  ['gift', 'gift'], ['balloon', 'balloon'], ['candle', 'candle'], ['bell', 'bell'], ['crown', 'crown'],
  ['diamond', 'diamond'], ['trophy', 'trophy'], ['anchor', 'anchor'], ['hourglass', 'hourglass'],
  ['planet', 'planet'], ['ghost', 'ghost'], ['pumpkin', 'pumpkin-scary'], ['ufo', 'ufo'], ['book', 'book'],
  ['palette', 'palette'], ['bed', 'bed'], ['armchair', 'armchair'], ['sofa', 'sofa'],
]);

// Flowchart symbols in the proportions flowcharts use, in pixels at natural
// size: the boxes 40 x 24, connectors 12 across.
const FLOWCHART = [
  { name: 'process', svg: ['M0 0H40V24H0Z'] },
  { name: 'decision', svg: ['M20 0L40 12L20 24L0 12Z'] },
  { name: 'terminator', svg: ['M8 0H32A8 8 0 0 1 32 16H8A8 8 0 0 1 8 0Z'] },
  { name: 'data', svg: ['M8 0H40L32 24H0Z'] },
  { name: 'document', svg: ['M0 0H40V20C30 14 20 28 10 22C6 20 3 20 0 21Z'] },
  { name: 'multi doc', svg: ['M0 4H36V24C27 18 18 31 9 26C6 24 3 24 0 25Z', 'M2 4V2H38V21L36 20.5', 'M4 2V0H40V18L38 17.5'] },
  { name: 'predefined', svg: ['M0 0H40V24H0Z', 'M5 0V24', 'M35 0V24'] },
  { name: 'manual in', svg: ['M0 8L40 0V24H0Z'] },
  { name: 'manual op', svg: ['M0 0H40L32 24H8Z'] },
  { name: 'preparatn', svg: ['M8 0H32L40 12L32 24H8L0 12Z'] },
  { name: 'connector', svg: ['M0 6A6 6 0 1 0 12 6A6 6 0 1 0 0 6Z'] },
  { name: 'off-page', svg: ['M0 0H16V12L8 18L0 12Z'] },
  { name: 'delay', svg: ['M0 0H28A12 12 0 0 1 28 24H0Z'] },
  { name: 'stored', svg: ['M6 0H40C36 6 36 18 40 24H6C2 18 2 6 6 0Z'] },
  { name: 'disk', svg: ['M0 4C0 -1 32 -1 32 4V24C32 29 0 29 0 24Z', 'M0 4C0 9 32 9 32 4'] },
  { name: 'drum', svg: ['M4 0H36C41 0 41 24 36 24H4C-1 24 -1 0 4 0Z', 'M36 0C31 0 31 24 36 24'] },
  { name: 'display', svg: ['M0 12L8 0H32C40 4 40 20 32 24H8Z'] },
  { name: 'internal', svg: ['M0 0H40V24H0Z', 'M5 0V24', 'M0 5H40'] },
  { name: 'card', svg: ['M8 0H40V24H0V8Z'] },
  { name: 'tape', svg: ['M0 3C7 9 13 -3 20 3C27 9 33 -3 40 3V21C33 15 27 27 20 21C13 15 7 27 0 21Z'] },
  { name: 'merge', svg: ['M0 0H24L12 20Z'] },
  { name: 'extract', svg: ['M12 0L24 20H0Z'] },
  { name: 'sort', svg: ['M12 0L24 12L12 24L0 12Z', 'M0 12H24'] },
  { name: 'collate', svg: ['M0 0H24L0 24H24Z'] },
  { name: 'sum', svg: ['M0 8A8 8 0 1 0 16 8A8 8 0 1 0 0 8Z', 'M2.3 2.3L13.7 13.7', 'M13.7 2.3L2.3 13.7'] },
  { name: 'or', svg: ['M0 8A8 8 0 1 0 16 8A8 8 0 1 0 0 8Z', 'M8 0V16', 'M0 8H16'] },
  { name: 'loop limit', svg: ['M6 0H34L40 6V24H0V6Z'] },
  { name: 'comment', svg: ['M8 0H0V24H8', 'M-8 12H0'] },
  { name: 'arrow rt', svg: ['M0 4H20', 'M16 0L20 4L16 8'] },
  { name: 'arrow down', svg: ['M4 0V20', 'M0 16L4 20L8 16'] },
  { name: 'arrow left', svg: ['M20 4H0', 'M4 0L0 4L4 8'] },
  { name: 'arrow up', svg: ['M4 20V0', 'M0 4L4 0L8 4'] },
];

// Each group's scale (pixels at natural size per unit of its drawings) and
// thinning (how far in pixels a curve may stray to save points; the icons'
// curves have more points than their pixels show).
const GROUPS = [
  { title: '1. Greek, zodiac, music, mathematics', scale: 1, thin: 0, symbols: [...GREEK, ...ZODIAC.slice(0, 6), LIBRA, ...ZODIAC.slice(6), ...PLANETS, ...MUSIC, ...MATH] },
  { title: '2. icons, signs', scale: 4 / 3, thin: 0.2, symbols: SIGNS },
  { title: '3. animals', scale: 4 / 3, thin: 0.2, symbols: ANIMALS },
  { title: '4. equipments, vehicles', scale: 4 / 3, thin: 0.2, symbols: EQUIPMENT },
  { title: '5. miscellaneous pictures', scale: 4 / 3, thin: 0.2, symbols: PICTURES },
  { title: '6. flowchart symbols', scale: 1, thin: 0.3, symbols: FLOWCHART },
];

module.exports = { GROUPS };
