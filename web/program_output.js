// The programs' output as the page draws it: eb-com-q's tab-separated
// answer by its columns' names, and its tables (the points, the scan, the
// periodogram) as columns of numbers. Read in the worker that ran the
// program, so that the page's own thread only draws; these are the
// programs' tables, never the observations, which only the programs read.
'use strict';

const outputDecoder = new TextDecoder();
const textOf = (bytes) => (bytes ? outputDecoder.decode(bytes) : '');

// The rows of a tab-separated answer whose first line names its columns,
// as objects by those names.
function rowsOf(text) {
  const lines = text.split('\n').filter((line) => line !== '');
  const names = (lines.shift() ?? '').split('\t');
  return lines.map((line) => {
    const values = line.split('\t');
    return Object.fromEntries(names.map((name, i) => [name, values[i] ?? '']));
  });
}

// A figure of the tables from its bytes: "%f"'s digits are an integer over
// a power of ten, both exact in a double below 2^53, so their quotient is
// the double nearest the decimal; anything else (more digits, exponents,
// "nan") goes through Number, which reads a decimal as strtod does.
function figureAt(bytes, first, last) {
  if (first === last) return NaN;
  let i = first;
  const negative = bytes[i] === 45;
  if (negative) ++i;
  let whole = 0, digits = 0, scale = 1, point = false;
  for (; i < last; ++i) {
    const c = bytes[i];
    if (c === 46 && !point) {
      point = true;
    } else if (c >= 48 && c <= 57) {
      whole = whole * 10 + (c - 48);
      ++digits;
      if (point) scale *= 10;
    } else {
      return Number(textOf(bytes.subarray(first, last)));
    }
  }
  if (digits > 15) return Number(textOf(bytes.subarray(first, last)));
  return (negative ? -whole : whole) / scale;
}

// A table whose first line, after '# ', names its tab-separated columns;
// later lines that begin with '#' are its notes. Each column of numbers
// becomes a Float64Array; the data set's names become an index for each
// row into the names in the order they first appear.
function columnsOf(bytes) {
  const headerEnd = bytes.indexOf(10);
  const names = textOf(bytes.subarray(0, Math.max(headerEnd, 0))).replace(/^# /, '').split('\t');
  const notes = [];
  let n = 0;
  for (let i = headerEnd + 1; i < bytes.length; ++i) {
    if (bytes[i] !== 10) continue;
    ++n;
  }
  const table = {n: 0, names, columns: {}, setNames: [], setIndex: null, notes};
  for (const name of names) {
    if (name === 'set') {
      table.setIndex = new Int32Array(n);
    } else {
      table.columns[name] = new Float64Array(n);
    }
  }
  const setNumbers = new Map();
  let row = 0, field = 0, start = headerEnd + 1;
  for (let i = headerEnd + 1; i < bytes.length; ++i) {
    const c = bytes[i];
    if (field === 0 && i === start && c === 35) {
      // A note: its line whole.
      const end = bytes.indexOf(10, i);
      notes.push(textOf(bytes.subarray(i, end < 0 ? bytes.length : end)));
      i = end < 0 ? bytes.length : end;
      start = i + 1;
      continue;
    }
    if (c !== 9 && c !== 10) continue;
    const name = names[field];
    if (name === 'set') {
      const set = textOf(bytes.subarray(start, i));
      if (!setNumbers.has(set)) {
        setNumbers.set(set, table.setNames.length);
        table.setNames.push(set);
      }
      table.setIndex[row] = setNumbers.get(set);
    } else if (name !== undefined) {
      table.columns[name][row] = figureAt(bytes, start, i);
    }
    start = i + 1;
    ++field;
    if (c === 10) ++row, field = 0;
  }
  table.n = row;
  // A set column of no names: no data sets.
  if (table.setNames.length === 1 && table.setNames[0] === '') {
    table.setNames = [];
    table.setIndex = null;
  }
  for (const name of Object.keys(table.columns)) table.columns[name] = table.columns[name].subarray(0, row);
  if (table.setIndex) table.setIndex = table.setIndex.subarray(0, row);
  return table;
}

// The periodogram's table, with the powers its note gives for the
// false-alarm probabilities 1% and 0.1%.
function periodogramOf(bytes) {
  const table = columnsOf(bytes);
  const levels = /0\.01 at power (\S+), 0\.001 at power (\S+)/.exec(table.notes.join('\n'));
  table.levels = levels ? {percent: Number(levels[1]), permille: Number(levels[2])} : null;
  return table;
}

// The buffers of a table, to move to the page rather than copy.
function buffersOf(table) {
  const buffers = Object.values(table.columns).map((column) => column.buffer);
  if (table.setIndex) buffers.push(table.setIndex.buffer);
  return buffers;
}

if (typeof module !== 'undefined') module.exports = {rowsOf, columnsOf, periodogramOf, figureAt, textOf};
