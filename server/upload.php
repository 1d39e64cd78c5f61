<?php
// Klipora upload script: stores screenshots that Klipora posts, and deletes
// them again on request. Put it on your web server and enter its address in
// Klipora's upload settings; "Domain" is the web address of $uploadDir.
//
// Contract: POST multipart/form-data
//   Action=PUT,    UploadFile=<file>  -> 200 "OK", or a body starting "ERROR:"
//   Action=DELETE, FileName=<name>    -> 200 "OK", or 4xx/5xx with "ERROR: ..."

// ---- settings --------------------------------------------------------------
// Folder the files go to (must be writable by the web server, and be the
// folder that Klipora's "Domain" address points to).
$uploadDir = __DIR__;
// Largest file accepted, in bytes. PHP's own upload_max_filesize and
// post_max_size must be at least this large.
$maxBytes = 32 * 1024 * 1024;
// Who may upload and delete. Without a login this script refuses every
// request, so nobody who finds its address can fill or empty the folder.
// Put a user name and a password_hash() of the password here
//   php -r 'echo password_hash("secret", PASSWORD_DEFAULT), "\n";'
// and give both in Klipora's script address over HTTPS
// (https://user:secret@example.org/shots/upload.php).
$requiredUser = '';
$requiredPasswordHash = '';
// Only when the web server itself already asks for a login for this folder
// (HTTP Basic authentication), or on a closed network: true lets anyone who
// reaches the script use it without the login above.
$allowAnonymous = false;
// Seconds a wrong login waits before its answer, so passwords cannot be
// tried quickly.
$failedLoginDelay = 2;
// ----------------------------------------------------------------------------

// Only plain names with one extension the web server serves as data, so an
// upload can never become a script, leave the folder or replace this file.
const ALLOWED_NAME = '/^[A-Za-z0-9][A-Za-z0-9_-]{0,150}\.(gif|jpg|jpeg|jpe|bmp|png|tif|tiff|test)$/i';

header('Content-Type: text/plain; charset=utf-8');
header('Cache-Control: no-store');

function finish(int $status, string $text): void {
    http_response_code($status);
    echo $text;
    exit;
}

function fail(int $status, string $reason): void {
    finish($status, 'ERROR: ' . $reason);
}

// Klipora judges an upload by its body and a delete by its status.
function refusalStatus(int $deleteStatus): int {
    return ($_POST['Action'] ?? '') === 'PUT' ? 200 : $deleteStatus;
}

function checkLogin(string $user, string $hash, bool $allowAnonymous, int $delay): void {
    if ($user === '' || $hash === '') {
        if ($allowAnonymous) {
            return;
        }
        fail(refusalStatus(403), 'upload.php is closed: set $requiredUser and '
            . '$requiredPasswordHash at the top of upload.php and put the login into Klipora\'s '
            . 'script address, or set $allowAnonymous = true if the web server already asks '
            . 'for a login here.');
    }
    $givenUser = $_SERVER['PHP_AUTH_USER'] ?? '';
    $givenPassword = $_SERVER['PHP_AUTH_PW'] ?? '';
    // Both checks always run, so the answer's timing tells nothing.
    $userMatches = hash_equals($user, $givenUser);
    $passwordMatches = password_verify($givenPassword, $hash);
    if ($userMatches && $passwordMatches) {
        return;
    }
    if ($givenUser !== '' || $givenPassword !== '') {
        sleep($delay);
    }
    header('WWW-Authenticate: Basic realm="Klipora upload"');
    fail(401, 'login required');
}

// Klipora judges an upload by its body but a delete by its status, so a
// refused upload answers 200 with the reason, a refused delete 400.
function targetPath(string $dir, string $name, int $refusalStatus): string {
    if (!preg_match(ALLOWED_NAME, $name)) {
        fail($refusalStatus, 'file name not allowed: ' . substr($name, 0, 200));
    }
    return rtrim($dir, '/\\') . DIRECTORY_SEPARATOR . $name;
}

function storeUpload(string $dir, int $maxBytes): void {
    $file = $_FILES['UploadFile'] ?? null;
    if (!is_array($file) || !isset($file['error']) || is_array($file['error'])) {
        fail(200, 'no file in field UploadFile');
    }
    switch ($file['error']) {
        case UPLOAD_ERR_OK:
            break;
        case UPLOAD_ERR_INI_SIZE:
        case UPLOAD_ERR_FORM_SIZE:
            fail(200, 'file too large for this server');
        default:
            fail(200, 'upload failed on the server (code ' . (int)$file['error'] . ')');
    }
    $target = targetPath($dir, (string)$file['name'], 200);
    if ($file['size'] > $maxBytes) {
        fail(200, 'file too large (limit ' . $maxBytes . ' bytes)');
    }
    if (!is_dir($dir) || !is_writable($dir)) {
        fail(200, 'upload folder is not writable');
    }
    // Write beside the target, then rename: a reader never sees half a file
    // and a failed upload leaves an existing file as it was.
    $temp = tempnam($dir, '.klipora-');
    if ($temp === false || !move_uploaded_file($file['tmp_name'], $temp)) {
        if ($temp !== false) {
            @unlink($temp);
        }
        fail(200, 'could not store the file');
    }
    @chmod($temp, 0644);
    if (!rename($temp, $target)) {
        @unlink($temp);
        fail(200, 'could not store the file');
    }
    finish(200, 'OK');
}

function deleteFile(string $dir): void {
    $target = targetPath($dir, (string)($_POST['FileName'] ?? ''), 400);
    if (!is_file($target)) {
        fail(404, 'no such file');
    }
    if (!unlink($target)) {
        fail(500, 'could not delete the file');
    }
    finish(200, 'OK');
}

if (($_SERVER['REQUEST_METHOD'] ?? '') !== 'POST') {
    fail(405, 'use POST');
}
checkLogin($requiredUser, $requiredPasswordHash, $allowAnonymous, $failedLoginDelay);
switch ($_POST['Action'] ?? '') {
    case 'PUT':
        storeUpload($uploadDir, $maxBytes);
    case 'DELETE':
        deleteFile($uploadDir);
    default:
        fail(400, 'unknown action');
}
