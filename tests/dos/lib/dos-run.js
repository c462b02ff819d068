'use strict';
// Runs DOSBox-X in a child process with a time limit, a few at a time. A run that dies
// before its first screenshot (the WebAssembly build now and then stops with "RuntimeError:
// unreachable" while starting) is started again, a few times at most; a run that showed a
// screen is never repeated, so a wrong screen always fails.
const { fork } = require('child_process');
const os = require('os');
const path = require('path');

const childScript = path.join(__dirname, 'dosbox-x-run.js');
const maxStarts = 4;
const runTimeoutMs = 60000;
// DOSBox-X keeps about half a processor busy while it runs; $DOS_PARALLEL_RUNS overrides.
const parallelRuns =
    Number(process.env.DOS_PARALLEL_RUNS) ||
    Math.max(2, Math.min(4, Math.floor(os.cpus().length / 2)));

function startOnce(description) {
    return new Promise((resolve) => {
        const child = fork(childScript, [], {
            serialization: 'advanced',
            stdio: ['ignore', 'ignore', 'pipe', 'ipc'],
        });
        let shown = false;
        let result = null;
        let stderr = '';
        let timedOut = false;
        const timer = setTimeout(() => {
            timedOut = true;
            child.kill('SIGKILL');
        }, runTimeoutMs);
        child.stderr.on('data', (chunk) => (stderr += chunk));
        child.on('message', (message) => {
            shown = shown || Boolean(message.shown);
            result = message.result || result;
        });
        child.on('exit', (code, signal) => {
            clearTimeout(timer);
            resolve({ result, shown, stderr, timedOut, code, signal });
        });
        child.send(description);
    });
}

function describeFailure(attempt) {
    const how = attempt.timedOut
        ? `no end within ${runTimeoutMs / 1000} s`
        : `ended with ${attempt.signal || `status ${attempt.code}`}`;
    return `DOSBox-X ${how}${attempt.shown ? ' after showing a screen' : ''}\n${attempt.stderr}`;
}

let running = 0;
const waiting = [];

async function inTurn(work) {
    if (running >= parallelRuns) {
        await new Promise((resolve) => waiting.push(resolve));
    }
    ++running;
    try {
        return await work();
    } finally {
        --running;
        const next = waiting.shift();
        if (next) {
            next();
        }
    }
}

// Resolves to { log, screens, starts }: the console output, the screenshots and how many
// starts it took.
function runInDos(description) {
    return inTurn(async () => {
        const failures = [];
        for (let start = 1; start <= maxStarts; ++start) {
            const attempt = await startOnce(description);
            if (attempt.result) {
                return { ...attempt.result, starts: start };
            }
            failures.push(describeFailure(attempt));
            if (attempt.shown) {
                break;
            }
        }
        throw new Error(failures.join('\n--- started again:\n'));
    });
}

module.exports = { runInDos };
