// The programs run here, off the page's thread, so that the page answers
// while they work: each message names a program, its files and arguments,
// and is answered with the run's status, output and the files it wrote.
'use strict';
importScripts('run_program.js', 'eb-com.js', 'eb-com-q.js');

// Each program's WebAssembly, fetched once; every run is a fresh instance.
const binaries = {};
function binaryOf(program) {
  binaries[program] ??= fetch(program + '.wasm').then((response) => {
    if (!response.ok) throw new Error(program + '.wasm: ' + response.status + ' ' + response.statusText);
    return response.arrayBuffer();
  });
  return binaries[program];
}

onmessage = async ({data: {id, program, files, args}}) => {
  try {
    const create = program === 'eb-com' ? create_eb_com : create_eb_com_q;
    const result = await runProgram(create, files, args, {wasmBinary: await binaryOf(program)});
    // The bytes move to the page rather than being copied.
    const moved = [result.stdout.buffer, result.stderr.buffer, ...Object.values(result.written).map((b) => b.buffer)];
    postMessage({id, result}, moved);
  } catch (error) {
    postMessage({id, error: error.message});
  }
};
