// The board as the tests see it: the hex cells of a side-5 board, the piece
// shapes (axial offsets, anchor first) and a greedy choice of move, so a test
// can play with real touches the way a person would.
"use strict";

const L = 5, S = 2 * L - 1;
const NEXT_X = 46 * 2 * 0.75, NEXT_Y = 46 * 2 * 0.4330127;
const SLOTS = [[125, 155], [360, 155], [595, 155]];   // tray slots on the design canvas
const LIFT = 200;                                      // a lifted piece floats this far above the finger

const SHAPES = {
  0: [[0, 0]],
  100: [[0, 0], [-1, 1], [-1, 0], [0, -1], [1, -1], [1, 0], [0, 1]],
  200: [[0, 0], [-1, 0], [0, -1], [1, -1]],
  300: [[0, 0], [0, 1], [0, -1], [1, 0]],
  301: [[0, 0], [0, 1], [0, -1], [-1, 1]],
  302: [[0, 0], [0, 1], [0, -1], [1, -1]],
  303: [[0, 0], [0, 1], [0, -1], [-1, 0]],
  400: [[0, 0], [-1, 0], [1, 0]],
  401: [[0, 0], [-1, 1], [1, -1]],
  402: [[0, 0], [0, 1], [0, -1]],
  500: [[0, 0], [-2, 0], [-1, 0], [1, 0]],
  501: [[0, 0], [-1, 1], [1, -1], [2, -2]],
  502: [[0, 0], [0, 1], [0, -1], [0, -2]],
  600: [[0, 0], [-1, 0]],
  601: [[0, 0], [1, -1]],
  602: [[0, 0], [0, -1]],
  700: [[0, 0], [0, -1], [1, 0]],
  701: [[0, 0], [-1, 1], [0, -1]],
  702: [[0, 0], [0, 1], [1, -1]],
  703: [[0, 0], [-1, 0], [0, 1]],
  704: [[0, 0], [-1, 0], [1, -1]],
  705: [[0, 0], [-1, 1], [1, 0]],
  800: [[0, 0], [-2, 0], [-1, 0], [1, 0], [2, 0]],
  801: [[0, 0], [-2, 2], [-1, 1], [1, -1], [2, -2]],
  802: [[0, 0], [0, 2], [0, 1], [0, -1], [0, -2]],
};

const key = (a, b) => a + "," + b;
const CELLS = [];
for (let a = 0; a < S; a++)
  for (let b = 0; b < S; b++)
    if (Math.abs(-(a - L + 1) - (b - L + 1)) <= L - 1) CELLS.push([a, b]);
const CELLSET = new Set(CELLS.map(([a, b]) => key(a, b)));
const LINES = [];
for (let k = 0; k < S; k++) {
  LINES.push(CELLS.filter(([a]) => a === k));
  LINES.push(CELLS.filter(([, b]) => b === k));
  LINES.push(CELLS.filter(([a, b]) => a + b === k + L - 1));
}

// Design-canvas centre of board cell (a, b).
function canvas(a, b) {
  const x = a - (L - 1), y = b - (L - 1), z = -x - y;
  return [360 + x * NEXT_X, 690 + (y * NEXT_Y - NEXT_Y * z)];
}

// The best move of a dumped board: the most lines completed, then the most cells.
function bestMove(board) {
  const filled = new Set(), usable = new Set();
  for (const c of board.cells) {
    if (c.hits > 0) filled.add(key(c.index[0], c.index[1]));
    if (c.usable) usable.add(key(c.index[0], c.index[1]));
  }
  let best = null;
  board.tray.forEach((code, slot) => {
    if (code === null || !SHAPES[code]) return;
    for (const [a, b] of CELLS) {
      const cells = SHAPES[code].map(([dx, dy]) => key(a + dx, b + dy));
      if (!cells.every((c) => CELLSET.has(c) && !filled.has(c) && usable.has(c))) continue;
      const after = new Set([...filled, ...cells]);
      const lines = LINES.filter((ln) => ln.every(([x, y]) => after.has(key(x, y)))).length;
      const score = lines * 100 + cells.length;
      if (!best || score > best.score) best = {slot, code, a, b, score, lines};
    }
  });
  return best;
}

// The board layer undoes the canvas's stretch so the hexagons stay regular: on
// a screen taller than 9:16 it is squeezed vertically about the canvas's centre
// (wider: horizontally). `frame` is the canvas's size in pixels.
function boardScale(frame) {
  const frameRatio = frame.width / frame.height, designRatio = 720 / 1280;
  return designRatio / frameRatio > 1 ? [1, frameRatio / designRatio] : [designRatio / frameRatio, 1];
}
const toWorld = ([x, y], [sx, sy]) => [360 + (x - 360) * sx, 640 + (y - 640) * sy];

// Where a drag of tray slot `slot` starts and ends (design points) for its
// anchor to land on (a, b).
function dragPoints(board, slot, a, b, frame = {width: 720, height: 1280}) {
  const off = board.trayAnchorOffsets[slot];
  const [x, y] = canvas(a, b);
  const s = boardScale(frame);
  return {from: toWorld(SLOTS[slot], s), to: toWorld([x - off[0], y - off[1] - LIFT], s)};
}

module.exports = {SHAPES, CELLS, LINES, SLOTS, LIFT, canvas, bestMove, dragPoints, boardScale, toWorld};
